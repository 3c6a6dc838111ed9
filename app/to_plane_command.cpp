// wayfrel to-plane: GPS waypoints and tracks (a GPX file) or a WGS-84 point
// list back to Gauss-Krüger plane coordinates on a local datum.
#include <QCommandLineOption>
#include <QFile>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "geodesy/ellipsoid.h"
#include "gpx/plane_run.h"
#include "gpx/run_defaults.h"
#include "io/atomic_writer.h"
#include "io/gpx_reader.h"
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
    const auto list = ReadWgs84List(DecodeListText(bytes).toStdString());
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
        "(name,B,L[,H]; B and L in decimal degrees or d°m′s″).\n"
        "Exit status: 0 converted, 1 not converted, 2 wrong usage.");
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
        "csv (heading name,x_north,y_east,h).",
        "format", "list");
    const QCommandLineOption outputOption(
        "o", "Write to <file> (replaced only when complete) instead of stdout.", "file");
    parser.addOptions({systemOption, loOption, zoneWidthOption, zonePrefixOption, dxOption,
                       dyOption, dzOption, rxOption, ryOption, rzOption, ppmOption, hOption,
                       formatOption, outputOption});
    parser.addPositionalArgument("FILE", "GPX file or WGS-84 list; stdin when absent or \"-\".",
                                 "[FILE]");

    if (const int status = command.parse(); status >= 0) {
        return status;
    }
    const System* system = SystemNamed(parser.value(systemOption));
    if (system == nullptr) {
        return command.usageError(QString("unknown --system '%1' (bj54, xa80 or cgcs2000)")
                                      .arg(parser.value(systemOption)));
    }
    const std::optional<PlaneFormat> format = FormatNamed(parser.value(formatOption));
    if (!format) {
        return command.usageError(
            QString("unknown --format '%1' (list, cass or csv)").arg(parser.value(formatOption)));
    }
    if (parser.isSet(loOption) && parser.isSet(zoneWidthOption)) {
        return command.usageError("--lo and --zone-width exclude each other");
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return command.usageError("at most one FILE");
    }

    ReverseParameters parameters;
    if (parser.isSet(zoneWidthOption)) {
        const QString width = parser.value(zoneWidthOption);
        if (width != "3" && width != "6") {
            return command.usageError("--zone-width must be 3 or 6, not " + width);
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

    QFile input;
    const QString inputPath = files.isEmpty() ? QString("-") : files.front();
    const bool opened = inputPath == "-"
                            ? input.open(stdin, QIODevice::ReadOnly)
                            : (input.setFileName(inputPath), input.open(QIODevice::ReadOnly));
    if (!opened) {
        command.error(QString("cannot read %1: %2").arg(inputPath, input.errorString()));
        return kExitFailed;
    }
    const std::optional<std::vector<WgsPoint>> points = ReadPoints(command, input.readAll());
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
    const QString outputPath = parser.value(outputOption);
    if (outputPath.isEmpty() || outputPath == "-") {
        return WriteStdout(command, output.text) ? kExitDone : kExitFailed;
    }
    QString error;
    if (!WriteFileAtomically(outputPath, output.text, &error)) {
        command.error(QString("cannot write %1: %2").arg(outputPath, error));
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace wayfrel
