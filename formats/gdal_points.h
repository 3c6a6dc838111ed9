#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Point layers of GIS files (Shapefile, GeoPackage, GeoJSON) read through
// GDAL/OGR and moved to WGS-84 through the layer's own coordinate system.
namespace wayfrel {

// One point as read: its name, the feature's number in the layer (1-based,
// in reading order), WGS-84 latitude and longitude in degrees, and its WGS-84
// height (m) when the feature has one (its Z coordinate, else an
// h/height/ele field, moved to WGS-84 with the point).
struct GisInputPoint {
    std::string name;
    std::size_t feature = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    std::optional<double> height;
};

// Whether the file name ends in .shp, .gpkg, .geojson or .json (any case).
bool IsGisPointFile(const std::string& path);

// Reads the point features of the layer named `layer` (or the first layer)
// of `path`. The layer's coordinate system must be WGS-84 (or CGCS2000
// geographic) or a Gauss-Krüger / transverse Mercator system on the
// Krassovsky, IAG-75 or GRS80/WGS-84 ellipsoid (the Beijing-1954, Xi'an-1980
// and CGCS2000 systems, with or without TOWGS84); the points are moved to
// WGS-84 by GDAL/PROJ's transformation between the two (accuracy: PROJ's for
// that pair; none added here). A point without a height is moved at
// `assumedHeight` (m; a shift's horizontal effect changes by about 1 cm per
// 1000 m of height). Names come from the first field named
// name/点名/名称/点号/编号 (any case), else "P<feature>". Line features (the
// route a writer draws through the points) are passed over. A layer without
// a coordinate system, with another one, or a feature without a point (no
// geometry, an empty one, a polygon …) or one that cannot be transformed
// stops the reading: the result is then the Chinese message naming the file,
// the layer and the feature. Time and memory grow linearly with the layer.
// With `asGiven` a layer without a coordinate system (a Shapefile without its
// .prj) is read as it is, for the caller to take in the system it is told
// (--from): each point's y (north, or latitude) in `latitude`, its x (east, or
// longitude) in `longitude`, its Z or height field unchanged; *asGiven is then
// set true (false for a layer moved to WGS-84).
std::variant<std::vector<GisInputPoint>, std::string> ReadGisPoints(
    const std::string& path, const std::optional<std::string>& layer, double assumedHeight = 0.0,
    bool* asGiven = nullptr);

}  // namespace wayfrel
