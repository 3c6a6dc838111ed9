/*
 * Decides whether heights are normal heights or ellipsoidal heights: a geoid model or a local
 * height fit makes them normal, otherwise ellipsoidal.
 */
#include "height_kind.h"

namespace wayfrel {

HeightKind HeightKindOf(const CoordinateSystem& system) {
    return system.geoid.present() ? HeightKind::kNormal : HeightKind::kEllipsoidal;
}

HeightKind TargetHeightKind(const Transformation& transformation) {
    if (transformation.local.height.has_value() || transformation.local.geoid.present()) {
        return HeightKind::kNormal;
    }
    return HeightKindOf(transformation.target);
}

// A transformation in force takes precedence over a saved system; with neither, the built-in
// datum's heights are ellipsoidal.
HeightKind PlaneHeightKind(const ConversionSettings& settings) {
    if (settings.transformation) {
        return TargetHeightKind(*settings.transformation);
    }
    if (settings.system) {
        return HeightKindOf(*settings.system);
    }
    return HeightKind::kEllipsoidal;
}

std::string_view HeightKindName(HeightKind kind) {
    return kind == HeightKind::kNormal ? "正常高" : "大地高";
}

}  // namespace wayfrel
