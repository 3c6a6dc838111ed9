// wayfrel to-plane: GPS waypoints and tracks (a GPX file) or a WGS-84 point
// list back to Gauss-Krüger plane coordinates on a local datum.
#include <QCommandLineOption>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "conversion_options.h"
#include "io/atomic_writer.h"
#include "io/gpx_reader.h"
#include "io/list_file.h"
#include "io/text_decoding.h"
#include "run/conversion_settings.h"
#include "run/plane_run.h"
#include "text/wgs84_list.h"

namespace wayfrel {
namespace {

std::optional<PlaneFormat> FormatNamed(const QString& name) {
    if (name == "list") {
        return PlaneFormat::kList;
    }
    if (name == "cass") {
        return PlaneFormat::kCass;
    }
    if (name == "csv") {
        return PlaneFormat::kCsv;
    }
    return std::nullopt;
}

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::vector<WgsPoint>> ReadPoints(const CommandLine& command,
                                                const QByteArray& bytes) {
    std::vector<WgsPoint> points;
    if (LooksLikeGpx(bytes)) {
        try {
            for (GpxPoint& point : WithoutRepeatedRoutePoints(ReadGpx(bytes))) {
                points.push_back(
                    {std::move(point.name), point.latitude, point.longitude, point.elevation});
            }
        } catch (const GpxReadError& error) {
            command.error(QString::fromUtf8(error.what()));
            return std::nullopt;
        }
        return points;
    }
    QString decodingError;
    const std::optional<QString> text = DecodeListText(bytes, &decodingError);
    if (!text) {
        command.error(decodingError);
        return std::nullopt;
    }
    const auto list = ReadWgs84List(text->toStdString());
    if (const auto* error = std::get_if<Wgs84ListError>(&list)) {
        command.error(Text(error->message));
        return std::nullopt;
    }
    for (const Wgs84ListPoint& point : std::get<std::vector<Wgs84ListPoint>>(list)) {
        points.push_back({point.name, point.latitude, point.longitude, point.height});
    }
    return points;
}

}  // namespace

int RunToPlane(int argc, char** argv) {
    CommandLine command("to-plane", argc, argv);
    QCommandLineParser& parser = command.parser();
    parser.setApplicationDescription(
        "Converts GPS points back to Gauss-Krüger plane coordinates: the waypoints,\n"
        "route points and track points of a GPX 1.0/1.1 file, or a WGS-84 point list\n"
        "(name,B,L[,H]; B and L in decimal degrees or d°m′s″).");
    command.setEpilogue(
        QString::fromUtf8(
            "Input: a GPX file (recognised by its content) or a WGS-84 list, one point per\n"
            "line, fields separated by commas, tabs, blanks or ;, a heading line allowed:\n"
            "  K1,31.625215,110.339931,2580        or   K1,31°37′30.774″,110°20′23.752″\n"
            "GPX points without a name are named P1, P2, … (waypoints and route points)\n"
            "and <track name>-1, … (track points). Heights: the point's own, else --h.\n"
            "Output: list \"name,X,Y\" (what `wayfrel convert` and the window read), CASS\n"
            "\"name,,Y,X,H\" or CSV, three decimals (1 mm), UTF-8, CR LF line ends.\n") +
        kPackedAngleNote +
        "Exit status: 0 converted, 1 not converted (the message names the point or\n"
        "line), 2 wrong usage.\n"
        "\n"
        "Example: two points to GPX and back, then in CASS form with zone numbers.\n"
        "  points.txt:\n"
        "    4+01,3500532,437330\n"
        "    4+02,3500386,437366\n"
        "  $ wayfrel convert -o points.gpx points.txt\n"
        "  $ wayfrel to-plane --system bj54 --lo 111 points.gpx\n"
        "  4+01,3500532.017,437330.021\n"
        "  $ wayfrel to-plane --zone-width 3 --zone-prefix --format cass points.gpx\n"
        "  4+01,,37437330.021,3500532.017\n");
    const ConversionOptions options(
        command,
        {.datums = {Datum::kBeijing1954, Datum::kXian1980, Datum::kCgcs2000},
         .zones = true,
         .heightHelp = "WGS-84 height of points without one, metres (default %1).",
         .formatHelp = "list (name,X,Y: the list the window reads, default), cass "
                       "(name,,Y,X,H) or csv (heading name,x_north,y_east,h).",
         .formatDefault = "list",
         .outputHelp = "Write to <file> (replaced only when complete) instead of stdout."});
    parser.addPositionalArgument("FILE", "GPX file or WGS-84 list; stdin when absent or \"-\".",
                                 "[FILE]");

    if (const int status = command.parse(); status >= 0) {
        return status;
    }
    int status = 0;
    const std::optional<ConversionSettings> settings = options.settings(status);
    if (!settings) {
        return status;
    }
    const std::optional<PlaneFormat> format = FormatNamed(options.format());
    if (!format) {
        return command.usageError(
            QString("未知的格式 --format “%1”（应为 list、cass 或 csv）").arg(options.format()));
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return command.usageError("最多只能给一个输入文件");
    }

    const auto reverse = ReverseSettingsFor(*settings);
    if (const auto* message = std::get_if<std::string>(&reverse)) {
        command.error(QString::fromStdString(*message));
        return kExitFailed;
    }
    const ReverseSettings& run = std::get<ReverseSettings>(reverse);

    const QByteArray inputPath = files.isEmpty() ? QByteArray() : command.native(files.front());
    const QString outputName = options.output();
    const bool toStdout = outputName.isEmpty() || outputName == "-";
    const QByteArray outputPath = toStdout ? QByteArray() : command.native(outputName);
    if (!toStdout && !inputPath.isEmpty() && inputPath != "-" &&
        IsSameFile(inputPath, outputPath)) {
        command.error(QString("输出文件“%1”就是输入文件，未写入任何内容（请用 -o 指定另一个文件）")
                          .arg(outputName));
        return kExitFailed;
    }
    QString readError;
    const std::optional<QByteArray> bytes = ReadInputFile(inputPath, &readError);
    if (!bytes) {
        command.error(readError);
        return kExitFailed;
    }
    const std::optional<std::vector<WgsPoint>> points = ReadPoints(command, *bytes);
    if (!points) {
        return kExitFailed;
    }
    if (points->empty()) {
        command.error("没有可换算的点");
        return kExitFailed;
    }

    PlaneRunOutput output;
    try {
        output = RunToPlane(*points, DatumInfoOf(settings->datum).ellipsoid(), run.parameters,
                            run.defaultHeight, *format);
    } catch (const PlaneRunError& error) {
        command.error(QString::fromUtf8(error.what()));
        return kExitFailed;
    }
    if (toStdout) {
        return WriteStdout(command, output.text) ? kExitDone : kExitFailed;
    }
    QString error;
    if (!WriteFileAtomically(outputPath, output.text, &error)) {
        command.error(QString("无法写入“%1”：%2").arg(outputName, error));
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace wayfrel
