#pragma once

#include <string_view>

#include "coord3.h"
#include "ellipsoid.h"

namespace wayfrel {

// Inverse Gauss-Krüger projection (false easting 500 000 m, scale 1 on the
// central meridian). x northing and y easting in metres, y without a zone
// prefix; L0 the central meridian as a packed angle. Returns packed latitude
// (C1) and longitude (C2); C3 is always 0. Throws ArithmeticError.
Coord3 GaussInverse(double x, double y, double L0, std::string_view datumCode);
Coord3 GaussInverse(double x, double y, double L0, const Ellipsoid& ellipsoid);

}  // namespace wayfrel
