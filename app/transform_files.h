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

// transform's input text for the point-list reader: a sheet (.xlsx, .ods, a
// .csv with a heading row) by its headings (点名, X, Y, H or 点名, 纬度, 经度,
// 高程, any order; H optional) with line n its row n, `sheet` naming the sheet;
// a Shapefile, GeoPackage or GeoJSON point layer (`sheet` naming the layer)
// moved to WGS-84 through its own coordinate system, its points (names as
// they are, the feature's number as the line) in `layerPoints` and an empty
// text, for an input side that is WGS-84 geographic only (any other is refused: the layer's own
// system decides where its points are); otherwise the list as it is (standard input when the path
// is empty or
// "-"). `input` is the system the points are read in. `sheetName` gets
// "<sheet> " to put before the list reader's messages. None, with the message
// given, when the input cannot be read.
std::optional<std::string> ReadTransformInput(const CommandLine& command,
                                              const QByteArray& inputPath,
                                              const std::optional<std::string>& sheet,
                                              const CoordinateSystem& input, QString* sheetName,
                                              std::vector<SystemListPoint>* layerPoints);

// Writes `rows` (in the form FormatSystemRows takes) through GDAL in `format`
// with `system` attached, to `outputPath` (standard output when empty; a
// Shapefile needs a name). The line is drawn in DXF only. Returns the exit
// status.
int WriteTransformGis(const CommandLine& command, std::span<const PlaneRow> rows,
                      const CoordinateSystem& system, GisFormat format, NameEncoding encoding,
                      const QByteArray& outputPath);

}  // namespace wayfrel
