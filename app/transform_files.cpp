// transform's sheets in and GDAL formats out, beside the command's own flow.
#include "transform_files.h"

#include <QFile>
#include <charconv>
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

// The shortest digits that read back to the same double.
void AppendShortest(std::string& out, double value) {
    char text[32];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    out.append(text, r.ptr);
}

// The layer as the --from side's list: moved to WGS-84 by its own system
// (then --from must be wgs84), or, without one, its coordinates as they are
// in the --from system (y north, x east; latitude, longitude).
std::optional<std::string> GisLayerAsList(const CommandLine& command, const QByteArray& path,
                                          const std::optional<std::string>& layer,
                                          const CoordinateSystem& input) {
    bool asGiven = false;
    const auto read = ReadGisPoints(path.toStdString(), layer, 0.0, &asGiven);
    if (const auto* message = std::get_if<std::string>(&read)) {
        command.error(QString::fromStdString(*message));
        return std::nullopt;
    }
    if (!asGiven && (!input.IsGeographic() || input.datum != Datum::kWgs84)) {
        command.error(QString("GIS图层“%1”按它自身的坐标系读成WGS-84经纬度，输入一侧的坐标系应为 "
                              "wgs84（请用 --from wgs84；没有坐标系的图层按 --from 读）")
                          .arg(QFile::decodeName(path)));
        return std::nullopt;
    }
    std::string text;
    for (const GisInputPoint& point : std::get<std::vector<GisInputPoint>>(read)) {
        text += ListSafeName(point.name);
        text += ',';
        AppendShortest(text, point.latitude);
        text += ',';
        AppendShortest(text, point.longitude);
        if (point.height) {
            text += ',';
            AppendShortest(text, *point.height);
        }
        text += "\r\n";
    }
    return text;
}

}  // namespace

std::optional<std::string> ReadTransformInput(const CommandLine& command,
                                              const QByteArray& inputPath,
                                              const std::optional<std::string>& sheet,
                                              const CoordinateSystem& input, QString* sheetName) {
    const bool geographic = input.IsGeographic();
    QString readError;
    if (!inputPath.isEmpty() && inputPath != "-" && IsGisPointFile(inputPath.toStdString())) {
        return GisLayerAsList(command, inputPath, sheet, input);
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
    try {
        files = GisFilesOnSystem(system, std::move(points), withLine, lineName, format, encoding);
    } catch (const std::exception& e) {
        command.error(QString::fromUtf8(e.what()));
        return kExitFailed;
    }
    return WriteGisFilesOut(command, files, format, outputPath);
}

}  // namespace wayfrel
