#pragma once

#include <string>
#include <vector>

#include "formats/gis_data.h"
#include "geodesy/coordinate_system.h"

namespace wayfrel {

struct GisExport {
    CoordinateSystem system;  // the coordinates' system, attached to every layer
    std::vector<GisPoint> points;
    // Also a line layer through the points in list order (two points or more).
    bool withLine = false;
    std::string lineName;  // the line's name ("<first> TO <last>")
    NameEncoding encoding = NameEncoding::kUtf8;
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
// Every point geometry is 3D (Z = H), so that a GIS moving it to another
// datum moves it as Wayfrel does. For the formats that carry a coordinate
// system (Shapefile, GeoPackage, GeoJSON, KMZ) the points are taken to WGS-84
// through what the file holds, as GDAL reads it back, and through Wayfrel's
// own chain: when they part by more than 1 mm, `warning` (when given) says by
// how much (a Shapefile's .prj holds no TOWGS84: BJ-54 and XA-80 files land
// tens of metres off in GIS), else it is emptied.
//
// Throws GisWriteError when GDAL fails, ArithmeticError for a non-finite
// coordinate.
std::vector<GisFile> WriteGisFiles(const GisExport& data, GisFormat format,
                                   std::string* warning = nullptr);

}  // namespace wayfrel
