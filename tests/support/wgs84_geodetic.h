#pragma once

#include <cmath>

#include "geodesy/cartesian.h"
#include "geodesy/packed_angle.h"

namespace wayfrel::testing_support {

// Packed WGS-84 latitude, longitude and height whose GeodeticToCartesian is
// `target` (earth-centred, m) to about 10⁻⁸ m: a few Newton steps on the
// one-step inverse, so that synthetic common points carry no error of their own.
inline Coord3 Wgs84GeodeticOf(const Coord3& target) {
    Coord3 g = CartesianToGeodetic(target.C1, target.C2, target.C3, "84");
    for (int step = 0; step < 4; ++step) {
        const Coord3 now = GeodeticToCartesian(g.C1, g.C2, g.C3, "84");
        const double ex = target.C1 - now.C1, ey = target.C2 - now.C2, ez = target.C3 - now.C3;
        const double phi = DmsToRad(g.C1), lambda = DmsToRad(g.C2);
        const double north = -std::sin(phi) * std::cos(lambda) * ex -
                             std::sin(phi) * std::sin(lambda) * ey + std::cos(phi) * ez;
        const double east = -std::sin(lambda) * ex + std::cos(lambda) * ey;
        const double up = std::cos(phi) * std::cos(lambda) * ex +
                          std::cos(phi) * std::sin(lambda) * ey + std::sin(phi) * ez;
        // Corrections go straight into the seconds of the packed angles (the
        // points keep clear of whole minutes): RadToDms would lose 10⁻⁷ m.
        const double radius = 6378137.0 + g.C3;
        // The packed angles are read with the π of DmsToRad.
        const double packedPerRadian = 180.0 / kTwelveDigitPi * 3600.0 / 10000.0;
        g = {g.C1 + north / radius * packedPerRadian,
             g.C2 + east / (radius * std::cos(phi)) * packedPerRadian, g.C3 + up};
    }
    return g;
}

}  // namespace wayfrel::testing_support
