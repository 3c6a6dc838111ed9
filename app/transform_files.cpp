// transform's sheets in and GDAL formats out, beside the command's own flow.
#include "transform_files.h"

#include <QFile>
#include <variant>
#include <vector>

#include "command_line.h"
#include "formats/gdal_points.h"
#include "formats/gdal_sheet.h"
#include "gis_files_out.h"
#include "io/gis_output.h"
#include "io/list_file.h"
#include "io/sheet_file.h"
#include "io/text_decoding.h"
#include "text/sheet_points.h"

namespace wayfrel {
namespace {

// The columns of a sheet's points by heading: plane or geographic.
std::vector<ListColumn> SheetColumns(bool geographic) {
    if (geographic) {
        return {{{"点名", "名称", "name", "点号", "编号", "点"}},
                {{"b", "纬度", "lat", "latitude"}},
                {{"l", "经度", "lon", "longitude"}},
                {{"h", "高程", "height", "ele"}, true}};
    }
    return {{{"点名", "名称", "name", "点号", "编号", "点"}},
            {{"x", "北", "n", "northing", "北坐标", "x_north", "x坐标"}},
            {{"y", "东", "e", "easting", "东坐标", "y_east", "y坐标"}},
            {{"h", "高程", "height"}, true}};
}

// The layer's points, moved to WGS-84, with their names as they are.
std::optional<std::vector<SystemListPoint>> GisLayerPoints(
    const CommandLine& command, const QByteArray& path, const std::optional<std::string>& layer) {
    const auto read = ReadGisPoints(path.toStdString(), layer);
    if (const auto* message = std::get_if<std::string>(&read)) {
        command.error(QString::fromStdString(*message));
        return std::nullopt;
    }
    std::vector<SystemListPoint> points;
    for (const GisInputPoint& point : std::get<std::vector<GisInputPoint>>(read)) {
        SystemListPoint p;
        p.name = point.name;
        p.point = {point.latitude, point.longitude, point.height.value_or(0.0)};
        p.line = point.feature;
        p.hasHeight = point.height.has_value();
        points.push_back(std::move(p));
    }
    return points;
}

}  // namespace

std::optional<std::string> ReadTransformInput(const CommandLine& command,
                                              const QByteArray& inputPath,
                                              const std::optional<std::string>& sheet,
                                              const CoordinateSystem& input, QString* sheetName,
                                              std::vector<SystemListPoint>* layerPoints) {
    const bool geographic = input.IsGeographic();
    QString readError;
    if (!inputPath.isEmpty() && inputPath != "-" && IsGisPointFile(inputPath.toStdString())) {
        if (!geographic || input.datum != Datum::kWgs84) {
            command.error(
                QString("GIS图层“%1”按它自身的坐标系读成WGS-84经纬度，输入一侧的坐标系应为 "
                        "wgs84（请用 --from wgs84）")
                    .arg(QFile::decodeName(inputPath)));
            return std::nullopt;
        }
        std::optional<std::vector<SystemListPoint>> points =
            GisLayerPoints(command, inputPath, sheet);
        if (!points) {
            return std::nullopt;
        }
        *layerPoints = std::move(*points);
        return std::string();
    }
    if (!inputPath.isEmpty() && inputPath != "-" && IsSheetFile(inputPath.toStdString())) {
        const std::optional<std::string> read = ReadPointsFileText(
            QFile::decodeName(inputPath), sheet, SheetColumns(geographic), sheetName, &readError);
        if (!read) {
            command.error(readError);
        }
        return read;
    }
    const std::optional<QByteArray> bytes = ReadInputFile(inputPath, &readError);
    if (!bytes) {
        command.error(readError);
        return std::nullopt;
    }
    const std::optional<QString> text = DecodeListText(*bytes, &readError);
    if (!text) {
        command.error(readError);
        return std::nullopt;
    }
    return text->toStdString();
}

int WriteTransformGis(const CommandLine& command, std::span<const PlaneRow> rows,
                      const CoordinateSystem& system, GisFormat format, NameEncoding encoding,
                      const QByteArray& outputPath) {
    std::vector<GisPoint> points;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        points.push_back({std::string(rows[i].name), i + 1, rows[i].x, rows[i].y, rows[i].h});
    }
    const bool withLine = format == GisFormat::kDxf && !rows.empty();
    const std::string lineName =
        withLine ? std::string(rows.front().name) + " TO " + std::string(rows.back().name)
                 : std::string();
    std::vector<GisFile> files;
    std::string warning;
    try {
        files = GisFilesOnSystem(system, std::move(points), withLine, lineName, format, encoding,
                                 &warning);
    } catch (const std::exception& e) {
        command.error(QString::fromUtf8(e.what()));
        return kExitFailed;
    }
    if (!warning.empty()) {
        command.error(QString::fromStdString(warning));
    }
    return WriteGisFilesOut(command, files, format, outputPath);
}

}  // namespace wayfrel
