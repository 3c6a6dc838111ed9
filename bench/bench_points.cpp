/*
 * Makes benchmark points from a fixed seed, so equal counts always give equal points.
 */
#include "bench_points.h"

#include <random>

namespace wayfrel::bench {

std::vector<PlanePoint> InZonePoints(std::size_t count) {
    std::mt19937_64 engine(20261213);
    std::uniform_real_distribution<double> northing(2000000.0, 5980000.0);
    std::uniform_real_distribution<double> easting(250000.0, 750000.0);
    std::vector<PlanePoint> points(count);
    for (auto& p : points) {
        // A braced list is evaluated left to right, so each point draws its northing before its
        // easting.
        p = {northing(engine), easting(engine)};
    }
    return points;
}

}  // namespace wayfrel::bench
