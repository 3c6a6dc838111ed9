/*
 * Converts one plane point to WGS-84 by packing the run's parameters into a seven-parameter shift
 * for PlaneToWgs84, and range-checks typed WGS-84 points; both fold longitudes past 180° to the
 * west.
 */
#include "run/plane_point.h"

#include "geodesy/shift_model.h"

namespace wayfrel {

LatLon ConvertPlanePoint(double x, double y, const ConversionParameters& parameters,
                         const Ellipsoid& local) {
    double B = 0.0;
    double L = 0.0;
    const SevenParameters shift{parameters.dx, parameters.dy, parameters.dz, parameters.rx,
                                parameters.ry, parameters.rz, parameters.ppm};
    PlaneToWgs84(x, y, B, L, parameters.lo, parameters.h, shift, local);
    return {B, FoldLongitude(L)};
}

std::optional<LatLon> CheckWgs84Point(double latitude, double longitude) {
    // The negated comparisons also reject NaN, since every comparison with it is false.
    if (!(latitude >= -90.0 && latitude <= 90.0) || !(longitude >= -180.0 && longitude <= 540.0)) {
        return std::nullopt;
    }
    return LatLon{latitude, FoldLongitude(longitude)};
}

}  // namespace wayfrel
