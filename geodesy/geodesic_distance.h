#pragma once

namespace wayfrel {

// The geodesic distance in metres between two points on the WGS-84 ellipsoid
// (latitudes and longitudes in degrees), by GeographicLib's inverse problem:
// accurate to about 15 nm anywhere. NaN when an input is not finite.
double Wgs84GeodesicDistance(double latitude1, double longitude1, double latitude2,
                             double longitude2);

}  // namespace wayfrel
