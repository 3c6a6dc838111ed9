#pragma once

#include <optional>
#include <string>

#include "datum_table.h"
#include "geoid_grid.h"
#include "shift_model.h"

namespace wayfrel {

// A Gauss-Krüger (transverse Mercator) projection as surveyors define one.
struct GaussKrugerProjection {
    double centralMeridian = 0.0;    // decimal degrees east, 0–180
    double k0 = 1.0;                 // scale on the central meridian
    double falseEasting = 500000.0;  // m
    double falseNorthing = 0.0;      // m
    // The zone number written in front of the easting (zone·10⁶ m added); 0: none.
    int zonePrefix = 0;
    // 3 or 6 when the meridian was given as a standard zone (zone3=/zone6=, the
    // meridian is then 3·N or 6·N − 3); 0 when it was given as a meridian.
    int zoneWidth = 0;
    int zoneNumber = 0;  // the standard zone's number N when zoneWidth ≠ 0
    // Projection height (抵偿面), m: the ellipsoid is enlarged to a + h0 with
    // the same flattening.
    double projectionHeight = 0.0;

    bool operator==(const GaussKrugerProjection&) const = default;
};

// A coordinate system: a datum (one of the table's, or a user ellipsoid) and
// either geographic coordinates (latitude, longitude, ellipsoidal height) or a
// Gauss-Krüger projection, with its shift to WGS-84.
struct CoordinateSystem {
    std::optional<Datum> datum;      // none: a user ellipsoid (semiMajorAxis, inverseFlattening)
    double semiMajorAxis = 0.0;      // m
    double inverseFlattening = 0.0;  // 1/f
    std::optional<GaussKrugerProjection> projection;  // none: geographic
    SevenParameters toWgs84;  // WGS-84 minus this datum's earth-centred coordinates
    // The rotations were given in the position-vector sense (EPSG 1033, conv=pv):
    // toWgs84 holds them turned to the coordinate-frame sense all the same;
    // this only says how to spell them back.
    bool positionVector = false;
    std::string name;  // a saved system's name; empty for a spelled one
    // With a height model its heights are normal heights H (the 1985 datum's):
    // h = H + ζ, ζ taken at the point's WGS-84 latitude and longitude.
    GeoidModel geoid = {};

    bool IsGeographic() const { return !projection.has_value(); }
    bool operator==(const CoordinateSystem&) const = default;
};

// The system's own ellipsoid: the datum's (a from the table, 1/f its defining
// constant) or the user's.
struct SystemEllipsoid {
    double a = 0.0;                  // m
    double inverseFlattening = 0.0;  // 1/f
};
SystemEllipsoid EllipsoidOf(const CoordinateSystem& system);

// The standard system of a datum: its ellipsoid and default shift, geographic.
CoordinateSystem StandardSystem(Datum datum);

// Ranges every field of a system is checked against (the spelling, the saved
// files and the system editor use the same).
struct FieldRange {
    double lowest;
    double highest;
};
inline constexpr FieldRange kSemiMajorAxisRange{6300000.0, 6400000.0};     // a, m
inline constexpr FieldRange kInverseFlatteningRange{250.0, 350.0};         // 1/f
inline constexpr FieldRange kCentralMeridianRange{0.0, 180.0};             // degrees
inline constexpr FieldRange kScaleRange{0.99, 1.01};                       // k0, "near 1"
inline constexpr FieldRange kFalseEastingRange{-10000000.0, 10000000.0};   // m
inline constexpr FieldRange kFalseNorthingRange{-10000000.0, 10000000.0};  // m
inline constexpr FieldRange kProjectionHeightRange{-500.0, 9000.0};        // m
inline constexpr FieldRange kTranslationRange{-10000.0, 10000.0};          // dx dy dz, m
inline constexpr FieldRange kRotationRange{-3600.0, 3600.0};               // rx ry rz, ″
inline constexpr FieldRange kScaleChangeRange{-10000.0, 10000.0};          // ppm
inline constexpr FieldRange kZone3Range{1.0, 60.0};  // 3° zones, meridians 3°–180°
inline constexpr FieldRange kZone6Range{1.0, 30.0};  // 6° zones, meridians 3°–177°

inline bool InRange(double value, FieldRange range) {
    return value >= range.lowest && value <= range.highest;
}

}  // namespace wayfrel
