#pragma once

#include <string_view>

#include "geodesy/coordinate_system.h"
#include "geodesy/transformation.h"
#include "run/conversion_settings.h"

namespace wayfrel {

// Which height a column or box holds: the ellipsoidal height on the system's
// own datum (a GPS receiver's, and every system without a height model), or
// the normal height of a system with a geoid model (geoid=) or of a local
// grid under a height fit or a geoid (the levelled 1985 heights).
enum class HeightKind { kEllipsoidal, kNormal };

HeightKind HeightKindOf(const CoordinateSystem& system);
// The target side of `transformation`: its local grid's heights when a local
// model fits or takes out heights, else the target system's.
HeightKind TargetHeightKind(const Transformation& transformation);
// The heights of the plane points the main window converts under `settings`
// (its list's H and the H box, the points brought back): a transformation in
// force gives its target's, a saved system its own, a built-in datum the
// ellipsoidal height on that datum.
HeightKind PlaneHeightKind(const ConversionSettings& settings);
// "正常高" or "大地高".
std::string_view HeightKindName(HeightKind kind);

}  // namespace wayfrel
