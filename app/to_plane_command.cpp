// wayfrel to-plane: GPS waypoints and tracks (a GPX file) or a WGS-84 point
// list back to Gauss-Krüger plane coordinates on a local datum.
#include <QCommandLineOption>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/gis_output.h"
#include "formats/gdal_sheet.h"
#include "command_line.h"
#include "commands.h"
#include "geodesy/ellipsoid.h"
#include "gpx/plane_run.h"
#include "gpx/run_defaults.h"
#include "io/atomic_writer.h"
#include "io/gpx_reader.h"
#include "io/list_file.h"
#include "io/text_decoding.h"
#include "text/number_field.h"
#include "text/wgs84_list.h"

namespace wayfrel {
namespace {

// The shift each starts from is DefaultShiftFor its DatumCode.
struct System {
    const char* name;
    const char* datumCode;
};
constexpr System kSystems[] = {{"bj54", "54"}, {"xa80", "80"}, {"cgcs2000", "2000"}};

const System* SystemNamed(const QString& name) {
    for (const System& system : kSystems) {
        if (name == QLatin1String(system.name)) {
            return &system;
        }
    }
    return nullptr;
}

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

// The reverse run's points through GDAL, on their one plane system. Points
// on several meridians have no one system, so they are refused.
int WritePlaneGis(const CommandLine& command, const std::vector<WgsPoint>& points,
                  const PlaneRunOutput& output, const System& system,
                  const ReverseParameters& parameters, GisFormat format, NameEncoding encoding,
                  const QByteArray& outputPath) {
    if (output.meridians.size() != 1) {
        command.error(QString("点位于%1个投影带，而一个%2文件只有一个坐标系（请用 --lo 指定中央子午线）")
                          .arg(output.meridians.size())
                          .arg(Text(ExtensionOf(format).substr(1))));
        return kExitFailed;
    }
    PlaneOutputSystem plane;
    plane.datum = DatumFromCode(system.datumCode).value_or(Datum::kBeijing1954);
    plane.meridian = output.meridians.front();
    plane.zonePrefix = output.coordinates.front().zone;
    plane.shift = {parameters.dx, parameters.dy, parameters.dz, parameters.rx,
                   parameters.ry, parameters.rz, parameters.ppm};
    std::vector<GisPoint> rows;
    rows.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PlaneCoordinates& c = output.coordinates[i];
        rows.push_back({points[i].name, i + 1, c.x, c.y, c.h});
    }
    std::vector<GisFile> files;
    try {
        const std::string lineName = points.front().name + " TO " + points.back().name;
        files = GisFilesOf(std::move(rows), plane, format == GisFormat::kDxf, lineName, format,
                           encoding);
    } catch (const std::exception& error) {
        command.error(QString::fromUtf8(error.what()));
        return kExitFailed;
    }
    if (outputPath.isEmpty()) {
        if (files.size() != 1) {
            command.error("Shapefile由多个文件组成，请用 -o 指定文件名");
            return kExitUsage;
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
    const QCommandLineOption systemOption(
        "system", "Local datum: bj54, xa80 or cgcs2000 (default bj54).", "system", "bj54");
    const QCommandLineOption loOption(
        "lo",
        QString("Central meridian Lo, packed angle: 111.3 is 111°30′ (default %1).")
            .arg(Text(kDefaultLo)),
        "text");
    const QCommandLineOption zoneWidthOption(
        "zone-width", "Instead of --lo: each point on its own 3° or 6° zone's meridian.", "3|6");
    const QCommandLineOption zonePrefixOption(
        "zone-prefix", "Write the zone number in front of Y (3°: L0/3, 6°: (L0+3)/6).");
    const QCommandLineOption dxOption("dx", "Datum shift dx, metres (default -6; 0 for cgcs2000).",
                                      "text");
    const QCommandLineOption dyOption(
        "dy", "Datum shift dy, metres (default -110; 0 for cgcs2000).", "text");
    const QCommandLineOption dzOption("dz", "Datum shift dz, metres (default -48; 0 for cgcs2000).",
                                      "text");
    const QCommandLineOption rxOption(
        "rx", "Seven-parameter rotation about X, arc-seconds (default 0).", "text", "0");
    const QCommandLineOption ryOption("ry", "Rotation about Y, arc-seconds (default 0).", "text",
                                      "0");
    const QCommandLineOption rzOption("rz", "Rotation about Z, arc-seconds (default 0).", "text",
                                      "0");
    const QCommandLineOption ppmOption("ppm", "Scale change, ppm (default 0).", "text", "0");
    const QCommandLineOption hOption(
        "h",
        QString("WGS-84 height of points without one, metres (default %1).").arg(Text(kDefaultH)),
        "text", Text(kDefaultH));
    const QCommandLineOption formatOption(
        "format",
        "list (name,X,Y: the list the window reads, default), cass (name,,Y,X,H) or\n"
        "csv (heading name,x_north,y_east,h); or through GDAL, with the system attached\n"
        "(its EPSG code where EPSG has one, with the shift as TOWGS84): shp, dxf, xlsx,\n"
        "gpkg, geojson, kmz. DXF: east is the drawing's X, north its Y (CAD's X is the\n"
        "surveyor's Y), each name as text beside its point, the points joined by a line.",
        "format", "list");
    const QCommandLineOption sheetOption(
        "sheet", "The sheet of an .xlsx or .ods input to read (default: the first).", "name");
    const QCommandLineOption encodingOption(
        "encoding", "Names in a Shapefile: utf-8 (default) or gbk (older CAD and GIS programs).",
        "encoding", "utf-8");
    const QCommandLineOption outputOption(
        "o", "Write to <file> (replaced only when complete) instead of stdout.", "file");
    parser.addOptions({systemOption, loOption, zoneWidthOption, zonePrefixOption, dxOption,
                       dyOption, dzOption, rxOption, ryOption, rzOption, ppmOption, hOption,
                       formatOption, outputOption, encodingOption, sheetOption});
    parser.addPositionalArgument("FILE", "GPX file or WGS-84 list; stdin when absent or \"-\".",
                                 "[FILE]");

    if (const int status = command.parse(); status >= 0) {
        return status;
    }
    const System* system = SystemNamed(parser.value(systemOption));
    if (system == nullptr) {
        return command.usageError(
            QString("未知的坐标系 --system “%1”（应为 bj54、xa80 或 cgcs2000）")
                .arg(parser.value(systemOption)));
    }
    const std::optional<GisFormat> gisFormat =
        GisFormatNamed(parser.value(formatOption).toStdString());
    const std::optional<PlaneFormat> format =
        gisFormat ? PlaneFormat::kList : FormatNamed(parser.value(formatOption));
    if (!format) {
        return command.usageError(
            QString("未知的格式 --format “%1”（应为 list、cass、csv、shp、dxf、xlsx、gpkg、geojson 或 kmz）")
                .arg(parser.value(formatOption)));
    }
    const std::optional<NameEncoding> encoding = NameEncodingNamed(parser.value(encodingOption));
    if (!encoding) {
        return command.usageError(
            QString("未知的编码 --encoding “%1”（应为 utf-8 或 gbk）").arg(parser.value(encodingOption)));
    }
    if (parser.isSet(loOption) && parser.isSet(zoneWidthOption)) {
        return command.usageError("--lo 与 --zone-width 不能同时使用");
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return command.usageError("最多只能给一个输入文件");
    }

    ReverseParameters parameters;
    if (parser.isSet(zoneWidthOption)) {
        const QString width = parser.value(zoneWidthOption);
        if (width != "3" && width != "6") {
            return command.usageError("--zone-width 应为 3 或 6，而不是“" + width + "”");
        }
        parameters.zoneWidth = width == "6" ? ZoneWidth::kSix : ZoneWidth::kThree;
    } else {
        const QString lo = parser.isSet(loOption) ? parser.value(loOption) : Text(kDefaultLo);
        const std::optional<double> packed = ReadNumberField(lo.toStdString());
        if (!packed) {
            command.error(QString("参数Lo不是数字：“%1”").arg(lo));
            return kExitFailed;
        }
        parameters.lo = *packed;
    }
    parameters.zonePrefix = parser.isSet(zonePrefixOption);
    double* const shift[] = {&parameters.dx, &parameters.dy, &parameters.dz};
    const QCommandLineOption* const shiftOptions[] = {&dxOption, &dyOption, &dzOption};
    const ShiftTexts defaults = DefaultShiftFor(system->datumCode);
    const std::string_view shiftDefaults[] = {defaults.dx, defaults.dy, defaults.dz};
    for (int i = 0; i < 3; ++i) {
        const QString text = parser.isSet(*shiftOptions[i]) ? parser.value(*shiftOptions[i])
                                                            : Text(shiftDefaults[i]);
        const std::optional<double> value = ReadNumberField(text.toStdString());
        if (!value) {
            command.error(
                QString("参数%1不是数字：“%2”").arg(shiftOptions[i]->names().front(), text));
            return kExitFailed;
        }
        *shift[i] = *value;
    }
    for (const auto& [option, target] :
         {std::pair{&rxOption, &parameters.rx}, std::pair{&ryOption, &parameters.ry},
          std::pair{&rzOption, &parameters.rz}, std::pair{&ppmOption, &parameters.ppm}}) {
        const std::optional<double> value = ReadNumberField(parser.value(*option).toStdString());
        if (!value) {
            command.error(QString("参数%1不是数字：“%2”")
                              .arg(option->names().front(), parser.value(*option)));
            return kExitFailed;
        }
        *target = *value;
    }
    const std::optional<double> defaultHeight =
        ReadNumberField(parser.value(hOption).toStdString());
    if (!defaultHeight) {
        command.error(QString("参数H不是数字：“%1”").arg(parser.value(hOption)));
        return kExitFailed;
    }

    const QByteArray inputPath = files.isEmpty() ? QByteArray() : command.native(files.front());
    const QString outputName = parser.value(outputOption);
    const bool toStdout = outputName.isEmpty() || outputName == "-";
    const QByteArray outputPath = toStdout ? QByteArray() : command.native(outputName);
    if (!toStdout && !inputPath.isEmpty() && inputPath != "-" &&
        IsSameFile(inputPath, outputPath)) {
        command.error(QString("输出文件“%1”就是输入文件，未写入任何内容（请用 -o 指定另一个文件）")
                          .arg(outputName));
        return kExitFailed;
    }
    std::optional<std::vector<WgsPoint>> points;
    if (IsSheetFile(inputPath.toStdString())) {
        // A spreadsheet or CSV: columns by their headings (纬度, 经度, 高程 …).
        const auto sheet = ReadSheet(inputPath.toStdString(),
                                     parser.isSet(sheetOption)
                                         ? std::optional(parser.value(sheetOption).toStdString())
                                         : std::nullopt);
        if (const auto* message = std::get_if<std::string>(&sheet)) {
            command.error(QString::fromStdString(*message));
            return kExitFailed;
        }
        const Sheet& read = std::get<Sheet>(sheet);
        const auto rows = ReadSheetPoints(read.rows, read.name, true);
        if (const auto* message = std::get_if<std::string>(&rows)) {
            command.error(QString::fromStdString(*message));
            return kExitFailed;
        }
        points.emplace();
        for (const SheetPoint& point : std::get<std::vector<SheetPoint>>(rows)) {
            points->push_back({point.name, point.first, point.second, point.h});
        }
    } else {
        QString readError;
        const std::optional<QByteArray> bytes = ReadInputFile(inputPath, &readError);
        if (!bytes) {
            command.error(readError);
            return kExitFailed;
        }
        points = ReadPoints(command, *bytes);
    }
    if (!points) {
        return kExitFailed;
    }
    if (points->empty()) {
        command.error("没有可换算的点");
        return kExitFailed;
    }

    PlaneRunOutput output;
    try {
        output = RunToPlane(*points, EllipsoidFor(system->datumCode), parameters, *defaultHeight,
                            *format);
    } catch (const PlaneRunError& error) {
        command.error(QString::fromUtf8(error.what()));
        return kExitFailed;
    }
    if (gisFormat) {
        return WritePlaneGis(command, *points, output, *system, parameters, *gisFormat, *encoding,
                             toStdout ? QByteArray() : outputPath);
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
