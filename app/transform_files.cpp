// transform's points in (one entry for a list, a sheet, a GIS layer) and GDAL
// formats out, beside the command's own flow.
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
#include "text/system_point_list.h"

namespace wayfrel {
namespace {

// A read value in its shortest exact digits, for the checks' messages.
std::string Shortest(double value) {
    char text[32];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

// A GIS layer's points: moved to WGS-84 by its own system (then --from must
// be wgs84), or, without one, its coordinates as they are in the --from
// system (y north, x east; latitude, longitude).
std::optional<std::vector<SystemListPoint>> GisLayerPoints(const CommandLine& command,
                                                           const QByteArray& path,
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
    std::vector<SystemListPoint> points;
    for (const GisInputPoint& point : std::get<std::vector<GisInputPoint>>(read)) {
        points.push_back({point.name,
                          {point.latitude, point.longitude, point.height.value_or(0.0)},
                          point.feature,
                          point.height.has_value(),
                          {point.name, Shortest(point.latitude), Shortest(point.longitude)}});
    }
    if (points.empty()) {
        command.error(QString("GIS图层“%1”中没有可转换的点").arg(QFile::decodeName(path)));
        return std::nullopt;
    }
    return points;
}

}  // namespace

std::optional<TransformInput> ReadTransformInput(const CommandLine& command,
                                                 const QByteArray& inputPath,
                                                 const std::optional<std::string>& sheet,
                                                 const CoordinateSystem& input) {
    const bool geographic = input.IsGeographic();
    QString readError;
    if (!inputPath.isEmpty() && IsGisPointFile(inputPath.toStdString())) {
        auto points = GisLayerPoints(command, inputPath, sheet, input);
        if (!points) {
            return std::nullopt;
        }
        return TransformInput{std::move(*points), QString()};
    }
    if (!inputPath.isEmpty() && IsSheetFile(inputPath.toStdString())) {
        // A sheet by its headings (or in list order), each cell named by its
        // sheet, row and column; a CSV file without a heading (or that GDAL
        // cannot split) is a point list, read below.
        auto read = ReadSheetFile(inputPath, sheet);
        const bool csv = inputPath.toLower().endsWith(".csv");
        if (const auto* message = std::get_if<QString>(&read); message && !csv) {
            command.error(*message);
            return std::nullopt;
        }
        if (const auto* rows = std::get_if<Sheet>(&read);
            rows && (!csv || StartsWithHeading(rows->rows, geographic))) {
            const auto sheetPoints = ReadSheetPoints(rows->rows, rows->name, geographic);
            if (const auto* message = std::get_if<std::string>(&sheetPoints)) {
                command.error(QString::fromStdString(*message));
                return std::nullopt;
            }
            std::vector<SystemListPoint> points;
            for (const SheetPoint& p : std::get<std::vector<SheetPoint>>(sheetPoints)) {
                points.push_back({p.name,
                                  {p.first, p.second, p.h.value_or(0.0)},
                                  p.row,
                                  p.h.has_value(),
                                  {p.name, Shortest(p.first), Shortest(p.second)}});
            }
            if (points.empty()) {
                command.error(
                    QString("%1：没有可转换的点").arg(QString::fromStdString(rows->name)));
                return std::nullopt;
            }
            return TransformInput{std::move(points), QString::fromStdString(rows->name) + " "};
        }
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
    // A GPX or KML file is a document, not a list: its first line would be
    // read as a point and its markup quoted as a latitude.
    const QString start = text->trimmed().left(4096);
    if (start.startsWith(u'<')) {
        const char* kind = start.contains(QStringLiteral("<gpx"))   ? "GPX"
                           : start.contains(QStringLiteral("<kml")) ? "KML"
                                                                    : "XML";
        command.error(QString("输入是%1文件，不是点列表：transform 读取点列表、表格（.xlsx、.ods、"
                              ".csv）或GIS图层（GPX文件请用 wayfrel to-plane）")
                          .arg(QString::fromLatin1(kind)));
        return std::nullopt;
    }
    const auto list = ReadSystemPointList(text->toStdString(), geographic);
    if (const auto* error = std::get_if<SystemListError>(&list)) {
        command.error(QString::fromStdString(error->message));
        return std::nullopt;
    }
    return TransformInput{std::get<std::vector<SystemListPoint>>(std::move(list)), QString()};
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
