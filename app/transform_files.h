#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/gis_data.h"
#include "formats/plane_formats.h"
#include "geodesy/coordinate_system.h"
#include "text/system_point_list.h"

namespace wayfrel {

class CommandLine;

// transform's points, from one entry whatever the input is: a sheet (.xlsx,
// .ods, a .csv with a heading row) by its headings (text/point_headings: 点名,
// X, Y, H or 点名, 纬度, 经度, 高程, any order, units in brackets; H optional)
// or in list order, `sheet` naming the sheet, each cell named by its row and
// column when it does not read; a Shapefile, GeoPackage or GeoJSON point layer
// (`sheet` naming the layer) moved to WGS-84 through its own coordinate
// system, for an input side that is WGS-84 geographic only (any other is
// refused: the layer's own system decides where its points are); otherwise a
// point list (ReadSystemPointList; standard input when the path is empty). A
// GPX or KML file is refused as what it is. `input` is the system the points
// are read in. None, with the message given, when the input cannot be read.
struct TransformInput {
    std::vector<SystemListPoint> points;  // line: a list's line, a sheet's row, a layer's feature
    QString where;                        // "<sheet> " before a sheet's rows in messages
};
std::optional<TransformInput> ReadTransformInput(const CommandLine& command,
                                                 const QByteArray& inputPath,
                                                 const std::optional<std::string>& sheet,
                                                 const CoordinateSystem& input);

// Writes `rows` (in the form FormatSystemRows takes) through GDAL in `format`
// with `system` attached, to `outputPath` (standard output when empty; a
// Shapefile needs a name). The line is drawn in DXF only. Returns the exit
// status.
int WriteTransformGis(const CommandLine& command, std::span<const PlaneRow> rows,
                      const CoordinateSystem& system, GisFormat format, NameEncoding encoding,
                      const QByteArray& outputPath);

}  // namespace wayfrel
