#pragma once

#include <vector>

#include "formats/gis_data.h"
#include "geodesy/coordinate_system.h"

class OGRSpatialReference;

namespace wayfrel {

// How far a GIS program moving a written file's points to WGS-84 puts them
// from where Wayfrel means them: each point (plane or geographic on
// `system`, the zone number inside the false easting as the writer takes it,
// with its height) goes to WGS-84 once through Wayfrel's own chain
// (geodesy/transformation) and once through `declared` (the coordinate
// system the file holds, as GDAL reads it back) with PROJ. Returns the
// largest horizontal distance, m (infinity when PROJ cannot move a point).
// Accuracy: the geodesic distance on WGS-84, to well under 0.01 mm.
double LargestDrift(const CoordinateSystem& system, const OGRSpatialReference& declared,
                    const std::vector<GisPoint>& points, int decimals);

}  // namespace wayfrel
