#pragma once

namespace wayfrel {

// Three numbers returned by the geodetic routines: packed latitude, packed
// longitude and height, or earth-centred X, Y, Z, depending on the routine.
struct Coord3 {
    double C1 = 0.0;
    double C2 = 0.0;
    double C3 = 0.0;
};

}  // namespace wayfrel
