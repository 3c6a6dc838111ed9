#pragma once

// Parcels of a submission file (坐标报盘) as GIS polygons and CAD closed
// polylines, with the file's coordinate system attached.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "formats/gis_data.h"
#include "formats/parcel_file.h"
#include "formats/parcel_make.h"
#include "geodesy/coordinate_system.h"

namespace wayfrel {

// The files of `file`'s parcels in `format` (Shapefile, GeoPackage, GeoJSON or
// DXF), built in GDAL's memory (the caller writes them through the one
// atomic writer). GIS: layer "parcels", one polygon per 面 parcel (ring 1 the
// exterior, the others its holes; east first, the eastings as the file writes
// them) with the parcel line's fields as text: JZDS 界址点数, DKMJ 地块面积,
// DKBH 地块编号, DKMC 地块名称, TXSX 记录图形属性, TFH 图幅号, DKYT 地块用途,
// DLBM 地类编码 and F9…F12 for a 12- or 13-field line; `system` attached
// (GeoJSON moves to WGS-84, as RFC 7946 asks). DXF: layer PARCELS, each ring a
// closed polyline; layer LABELS, each corner's 点号 as text beside it.
// Throws GisWriteError when GDAL fails.
std::vector<GisFile> WriteParcelGisFiles(const ParcelFile& file, const CoordinateSystem& system,
                                         GisFormat format, NameEncoding encoding);

// The polygons of the first layer of a Shapefile, GeoPackage or GeoJSON file
// as parcels: each polygon, or each part of a multipolygon, one parcel (its
// exterior ring 1, its holes 2, 3, …; a ring's repeated closing vertex
// dropped; corners named J1, J2, … through the parcel in ring order); the
// fields whose names are a parcel line's (地块编号/DKBH/id, 地块名称/DKMC/name,
// 图幅号/TFH, 地块用途/DKYT, 地类编码/DLBM, F9…F12 as export writes them; any
// case) give its fields. The system: the layer's when it is a 3° or 6° zone on
// BJ-54, XA-80 or CGCS2000 (its eastings then read without the zone number);
// `given` when the layer has none (taken as given, eastings with or without
// the zone number) or is geographic (moved by
// GDAL/PROJ from the layer's system to `given` with its shift: PROJ's accuracy,
// well under 1 mm for the same shift both ways). Any other system is refused
// by name; a feature that is not a polygon is refused naming the feature; the
// result is then the Chinese message. Time and memory grow linearly.
struct GisParcels {
    CoordinateSystem system;
    std::vector<NewParcel> parcels;
};
std::variant<GisParcels, std::string> ReadGisParcels(const std::string& path,
                                                     const std::optional<CoordinateSystem>& given);

}  // namespace wayfrel
