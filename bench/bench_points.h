#pragma once

#include <cstddef>
#include <vector>

namespace wayfrel::bench {

struct PlanePoint {
    double x;  // northing, m
    double y;  // easting with the 500 000 m false easting, m
};

// A fixed, reproducible set of in-zone points across China (latitudes about
// 18° to 54° N, eastings within 250 km of the central meridian).
std::vector<PlanePoint> InZonePoints(std::size_t count);

}  // namespace wayfrel::bench
