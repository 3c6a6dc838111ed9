#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/coordinate_system.h"

namespace wayfrel {

// The formats GDAL writes for Wayfrel.
enum class GisFormat { kShapefile, kDxf, kXlsx, kGeoPackage, kGeoJson, kKmz };

// "shp", "dxf", "xlsx", "gpkg", "geojson", "kmz"; none for any other name.
std::optional<GisFormat> GisFormatNamed(std::string_view name);
// The file name extension, with its dot: ".shp" …
std::string_view ExtensionOf(GisFormat format);

// How a Shapefile's .dbf holds names: UTF-8 (.cpg "UTF-8") or GBK (.cpg
// "936", for older CAD and GIS programs). The other formats are UTF-8 by
// definition (DXF writes every non-ASCII character as \U+XXXX).
enum class NameEncoding { kUtf8, kGbk };

// One point: its name (UTF-8), its line number in the list, and its
// coordinates in the output system: plane x (northing) and y (easting, with
// the zone number when the system has one), or latitude and longitude
// (degrees); h its height (m).
struct GisPoint {
    std::string name;
    std::size_t line = 0;
    double x = 0.0;  // northing, or latitude
    double y = 0.0;  // easting, or longitude
    double h = 0.0;
};

struct GisExport {
    CoordinateSystem system;  // the coordinates' system, attached to every layer
    std::vector<GisPoint> points;
    // Also a line layer through the points in list order (two points or more).
    bool withLine = false;
    std::string lineName;  // the line's name ("<first> TO <last>")
    NameEncoding encoding = NameEncoding::kUtf8;
};

// One file written: `suffix` goes after the output's base name (".shp",
// ".dbf", "_line.shp" …), `bytes` is its whole content.
struct GisFile {
    std::string suffix;
    std::string bytes;
};

// GDAL refused to write; the message is Chinese.
class GisWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The files of `data` in `format`, built in GDAL's memory file system (the
// caller writes them, so that every file goes through one atomic writer).
//
// Points: layer "points" with the fields name, line, x, y, h (plane; x north,
// y east) or name, line, lat, lon, h (geographic); the coordinates are
// rounded to the text formats' decimals (3 for metres, 6 for degrees) and the
// geometry holds the same rounded numbers, east first. Lines: layer "line"
// (Shapefile: a second file set "<base>_line"). GeoJSON holds one layer: the
// line is the last feature. XLSX: one sheet "points" with the heading row
// 点名,X,Y,H or 点名,纬度,经度,高程 and numbers as numbers (no line). DXF:
// layer POINTS (POINT entities), layer LABELS (each name as TEXT beside its
// point), layer LINE (the polyline); DXF X is the easting, Y the northing.
// KMZ: GDAL's LIBKML driver (it moves the points to WGS-84 through the
// system's definition).
//
// Throws GisWriteError when GDAL fails, ArithmeticError for a non-finite
// coordinate.
std::vector<GisFile> WriteGisFiles(const GisExport& data, GisFormat format);

// `kml` (a whole KML document) zipped as the single entry doc.kml: a KMZ
// that holds the same bytes. Throws GisWriteError.
std::string ZipKml(std::string_view kml);

}  // namespace wayfrel
