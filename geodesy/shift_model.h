#pragma once

#include <string_view>

#include "coord3.h"
#include "ellipsoid.h"

namespace wayfrel {

// Seven-parameter (Bursa-Wolf) datum shift from local to WGS-84 earth-centred
// coordinates, in the coordinate-frame rotation convention (EPSG method 1032,
// PROJ's `+proj=helmert +convention=coordinate_frame`):
//
//   ⎡X′⎤   ⎡dx⎤             ⎡  1   rz  −ry⎤ ⎡X⎤
//   ⎢Y′⎥ = ⎢dy⎥ + (1 + s) · ⎢−rz    1   rx⎥ ⎢Y⎥ ,   s = ppm · 10⁻⁶
//   ⎣Z′⎦   ⎣dz⎦             ⎣ ry  −rx    1⎦ ⎣Z⎦
//
// with the small-angle rotation matrix written exactly as above (as PROJ does
// without `+exact`). Rotations are turned from arc-seconds to radians with the
// exact π, not the eleven-digit one of the projection formulas.
// With rx = ry = rz = ppm = 0 this is the three-parameter shift.
struct SevenParameters {
    double dx = 0.0;  // translation, m
    double dy = 0.0;
    double dz = 0.0;
    double rx = 0.0;  // rotation about X, arc-seconds
    double ry = 0.0;
    double rz = 0.0;
    double ppm = 0.0;  // scale change, parts per million

    // True when only the three translations are in force.
    bool IsThreeParameter() const { return rx == 0.0 && ry == 0.0 && rz == 0.0 && ppm == 0.0; }
    bool operator==(const SevenParameters&) const = default;
};

// Radians in one arc-second, with the exact π.
inline constexpr double kRadiansPerArcSecond = 3.14159265358979323846 / (180.0 * 3600.0);

// The formula above: local earth-centred X, Y, Z (m) to WGS-84 ones (m).
// Exact to rounding (a few 10⁻⁹ m at the earth's radius). Throws
// ArithmeticError for a non-finite argument or result.
Coord3 BursaWolfForward(const Coord3& local, const SevenParameters& parameters);

// The exact inverse of BursaWolfForward (the 3×3 matrix solved, not
// transposed): WGS-84 earth-centred (m) back to local (m); a forward-inverse
// round trip closes to a few 10⁻⁹ m. PROJ's inverse helmert transposes the
// matrix instead and differs from this by about (rotation in radians)²·6.4·10⁶ m
// (0.15 mm for 1″, 15 mm for 10″). Throws ArithmeticError.
Coord3 BursaWolfInverse(const Coord3& wgs84, const SevenParameters& parameters);

// One shift for `first` followed by `then` (earth-centred to earth-centred):
// the translation and scale exact, the small rotations added (exact to the
// product of the two rotations times the earth's radius: 0.2 mm for 1″ each).
SevenParameters Chained(const SevenParameters& first, const SevenParameters& then);

// A shift that undoes `parameters`: the translation and scale exact, the
// rotations negated (exact to the rotation squared times the earth's radius:
// 0.15 mm for 1″, 15 mm for 10″). For a file's TOWGS84, which holds no
// exact inverse.
SevenParameters Reversed(const SevenParameters& parameters);

// PlaneToWgs84 with the seven parameters in place of DX, DY, DZ: x northing,
// y easting with the 500 000 m false easting (m), L0 central meridian (packed),
// H local height (m); B, L WGS-84 latitude and longitude in decimal degrees
// (L between 0 and 360), through the same decimal-text step as the
// three-parameter conversion (seconds truncated to 10⁻⁵″). When
// IsThreeParameter() holds, the results are exactly those of the
// three-parameter PlaneToWgs84, bit for bit. Outputs are written only on
// success; on failure ArithmeticError is thrown.
void PlaneToWgs84(double x, double y, double& B, double& L, double L0, double H,
                  const SevenParameters& parameters, std::string_view datumCode);
void PlaneToWgs84(double x, double y, double& B, double& L, double L0, double H,
                  const SevenParameters& parameters, const Ellipsoid& local);

}  // namespace wayfrel
