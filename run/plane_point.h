#pragma once

#include <optional>

#include "geodesy/ellipsoid.h"

namespace wayfrel {

// The run's five parameters.
struct ConversionParameters {
    double lo = 0.0;  // central meridian, packed angle
    double dx = 0.0;  // datum shift, m
    double dy = 0.0;
    double dz = 0.0;
    double h = 0.0;  // height of every point on the local datum, m
    // The seven-parameter shift's rest; all 0 for the three-parameter shift.
    double rx = 0.0;  // arc-seconds
    double ry = 0.0;
    double rz = 0.0;
    double ppm = 0.0;  // parts per million
};

// A point to write: WGS-84 latitude and longitude in decimal degrees, the
// longitude above -180 and at most 180.
struct LatLon {
    double latitude = 0.0;
    double longitude = 0.0;
};

// Longitudes east of 180 are the western ones: L - 360.
inline double FoldLongitude(double longitude) {
    return longitude > 180.0 ? longitude - 360.0 : longitude;
}

// One plane point (x northing, y easting without zone number, m) on the local
// datum `local` to WGS-84, the longitude folded, through the seven-parameter
// PlaneToWgs84 (the three-parameter one, bit for bit, when rx, ry, rz and ppm
// are 0). Throws ArithmeticError when the geodetic computation fails.
LatLon ConvertPlanePoint(double x, double y, const ConversionParameters& parameters,
                         const Ellipsoid& local);

// A WGS-84 point typed as latitude and longitude (degrees), the longitude
// folded; none when the latitude lies outside -90..90 or the longitude outside
// -180..540, where no fold makes it a longitude.
std::optional<LatLon> CheckWgs84Point(double latitude, double longitude);

}  // namespace wayfrel
