#pragma once

#include <string_view>

#include "coord3.h"
#include "ellipsoid.h"

namespace wayfrel {

// Packed latitude B, packed longitude L and ellipsoidal height H (m) to
// earth-centred X, Y, Z (m). Throws ArithmeticError.
Coord3 GeodeticToCartesian(double B, double L, double H, std::string_view datumCode);
Coord3 GeodeticToCartesian(double B, double L, double H, const Ellipsoid& ellipsoid);

// Earth-centred X, Y, Z (m) to packed latitude (C1), packed longitude between 0
// and 360 degrees (C2) and height (C3), in one closed-form step. Throws
// ArithmeticError for Y = 0, a point on the polar axis, a latitude of 0, or any
// other arithmetic fault.
Coord3 CartesianToGeodetic(double X, double Y, double Z, std::string_view datumCode);
Coord3 CartesianToGeodetic(double X, double Y, double Z, const Ellipsoid& ellipsoid);

}  // namespace wayfrel
