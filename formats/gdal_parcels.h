#pragma once

// Parcels of a submission file (坐标报盘) as GIS polygons and CAD closed
// polylines, with the file's coordinate system attached.

#include <vector>

#include "formats/gis_data.h"
#include "formats/parcel_file.h"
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

}  // namespace wayfrel
