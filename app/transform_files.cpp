// transform's sheets in and GDAL formats out, beside the command's own flow.
#include "transform_files.h"

#include <QFile>
#include <vector>

#include "command_line.h"
#include "formats/gdal_sheet.h"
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

}  // namespace

std::optional<std::string> ReadTransformInput(const CommandLine& command,
                                              const QByteArray& inputPath,
                                              const std::optional<std::string>& sheet,
                                              bool geographic, QString* sheetName) {
    QString readError;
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
    if (outputPath.isEmpty()) {
        if (files.size() != 1) {
            return command.usageError("Shapefile由多个文件组成，请用 -o 指定文件名");
        }
        return WriteStdout(command, files.front().bytes) ? kExitDone : kExitFailed;
    }
    QString error;
    if (!WriteGisFilesAt(outputPath, format, files, &error)) {
        command.error(error);
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace wayfrel
