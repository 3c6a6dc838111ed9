#pragma once

#include <optional>
#include <string>

#include "geodesy/coordinate_system.h"

class OGRSpatialReference;

namespace wayfrel {

// The EPSG code of a Gauss-Krüger system on BJ-54, XA-80 or CGCS2000 when the
// EPSG registry has one: scale 1, no false northing, no projection height, a
// 3° or 6° zone's meridian between 75° and 135° E, and either no zone number
// (the "CM" systems, false easting 500 km; the 6° one where the meridian is a
// 6° zone's) or the zone number that meridian has (3° zones 25–45, 6° zones
// 13–23; false easting zone·10⁶ + 500 km). For geographic systems the datum's
// geographic CRS (WGS-84 4326, CGCS2000 4490, BJ-54 4214, XA-80 4610). None
// otherwise (a user ellipsoid, another meridian or constant).
std::optional<int> EpsgCodeOf(const CoordinateSystem& system);

// Fills `reference` with the system: EPSG's definition when EpsgCodeOf has a
// code, else a transverse Mercator (or geographic system) on the system's
// ellipsoid with its meridian, k0, false easting and northing (the ellipsoid
// enlarged by the projection height). A shift other than zero is attached as
// TOWGS84 (position-vector rotations: this system's coordinate-frame ones
// negated), so that GDAL and PROJ move the points to WGS-84 the way Wayfrel
// does. Axis order: east, north (longitude, latitude). Throws
// std::runtime_error (Chinese message) when GDAL refuses the definition.
void FillSpatialReference(const CoordinateSystem& system, OGRSpatialReference& reference);

// The system as OGC WKT 1 (for messages and tests).
std::string SpatialReferenceWkt(const CoordinateSystem& system);

}  // namespace wayfrel
