#pragma once

#include <optional>
#include <string>

#include "geodesy/coordinate_system.h"

class OGRSpatialReference;

namespace wayfrel {

// The EPSG code of a Gauss-Krüger system on BJ-54, XA-80 or CGCS2000 when the
// EPSG registry has one: scale 1, no false northing, no projection height, a
// 3° or 6° zone's meridian between 75° and 135° E, and either no zone number
// (the "CM" systems, false easting 500 km: the family of the zone width the
// user chose, the 6° one for a bare meridian that is a 6° zone's; BJ-54's
// non-deprecated 21453–21463) or the zone number that meridian has (3° zones
// 25–45, 6° zones 13–23; false easting zone·10⁶ + 500 km). For geographic
// systems the datum's geographic CRS (WGS-84 4326, CGCS2000 4490, BJ-54 4214,
// XA-80 4610). None otherwise (a user ellipsoid, another meridian or constant).
std::optional<int> EpsgCodeOf(const CoordinateSystem& system);

// Fills `reference` with the system: EPSG's definition (a bare code) only where
// the file means it: CGCS2000 or WGS-84 with a code and no shift. Otherwise a
// transverse Mercator (or geographic system) on the datum's own ellipsoid with
// its meridian, false easting and northing, and the scale k0·(a + h0)/a (the
// projection height: Gauss-Krüger on the ellipsoid enlarged to a + h0 with the
// same flattening is the same projection scaled), named as EPSG names it but
// without the code, with the shift as TOWGS84 (position-vector rotations: this
// system's coordinate-frame ones negated; zeros written too), so that GDAL and
// PROJ move the points to WGS-84 the way Wayfrel does. Axis order: east, north
// (longitude, latitude). Throws std::runtime_error (Chinese message) when GDAL
// refuses the definition.
void FillSpatialReference(const CoordinateSystem& system, OGRSpatialReference& reference);

// The system as OGC WKT 1 (for messages and tests).
std::string SpatialReferenceWkt(const CoordinateSystem& system);

}  // namespace wayfrel
