// wayfrel convert: the Generate-GPX run without a window, for scripts and
// batches. It writes exactly the file that saving from the main window writes.
#include <QCommandLineOption>
#include <QFile>
#include <optional>
#include <string>
#include <string_view>

#include "command_line.h"
#include "commands.h"
#include "gpx/csv_document.h"
#include "gpx/generate_gpx.h"
#include "gpx/gpx_file.h"
#include "gpx/kml_document.h"
#include "gpx/run_defaults.h"
#include "io/atomic_writer.h"
#include "io/gpx_save.h"
#include "io/text_decoding.h"

namespace wayfrel {
namespace {

std::optional<CoordinateSystem> SystemNamed(const QString& name) {
    if (name == "bj54") {
        return CoordinateSystem::Beijing54;
    }
    if (name == "xa80") {
        return CoordinateSystem::Xian80;
    }
    if (name == "wgs84") {
        return CoordinateSystem::Wgs84;
    }
    return std::nullopt;
}

enum class Format { Gpx, Kml, Csv };

std::optional<Format> FormatNamed(const QString& name) {
    if (name == "gpx") {
        return Format::Gpx;
    }
    if (name == "kml") {
        return Format::Kml;
    }
    if (name == "csv") {
        return Format::Csv;
    }
    return std::nullopt;
}

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<QByteArray> ReadInput(const CommandLine& command, const QString& path) {
    QFile file;
    const bool opened = path.isEmpty() || path == "-"
                            ? file.open(stdin, QIODevice::ReadOnly)
                            : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        command.error(QString("cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return file.readAll();
}

}  // namespace

int RunConvert(int argc, char** argv) {
    CommandLine command("convert", argc, argv);
    QCommandLineParser& parser = command.parser();
    parser.setApplicationDescription(
        "Converts a point list (one point per line: name, X, Y or name, B, L) to a GPX 1.1\n"
        "file, as the main window's buttons \"生成GPX文件\" and \"保存GPX文件\" do, or to\n"
        "KML or CSV as its exports do.\n"
        "The list is read as UTF-8, or as GB18030 when it is not valid UTF-8.\n"
        "Exit status: 0 converted, 1 not converted (the message names the line of\n"
        "the input), 2 wrong usage.");
    const QCommandLineOption systemOption(
        "system", "Coordinate system of the list: bj54, xa80 or wgs84 (default bj54).", "system",
        "bj54");
    const QCommandLineOption loOption(
        "lo", QString("Central meridian Lo, packed degrees (default %1).").arg(Text(kDefaultLo)),
        "text", Text(kDefaultLo));
    const QCommandLineOption dxOption(
        "dx", QString("Datum shift dx in metres (default %1).").arg(Text(kDefaultShift.dx)), "text",
        Text(kDefaultShift.dx));
    const QCommandLineOption dyOption(
        "dy", QString("Datum shift dy in metres (default %1).").arg(Text(kDefaultShift.dy)), "text",
        Text(kDefaultShift.dy));
    const QCommandLineOption dzOption(
        "dz", QString("Datum shift dz in metres (default %1).").arg(Text(kDefaultShift.dz)), "text",
        Text(kDefaultShift.dz));
    const QCommandLineOption hOption(
        "h", QString("Mean height H of the points, metres (default %1).").arg(Text(kDefaultH)),
        "text", Text(kDefaultH));
    const QCommandLineOption outputOption(
        "o", "Write the file to <file> (replaced only when complete) instead of stdout.", "file");
    const QCommandLineOption formatOption(
        "format",
        "What to write: gpx (default, the GPX 1.1 file), kml (KML 2.2: one placemark per\n"
        "point and the route as a line) or csv (name, latitude, longitude; UTF-8 with BOM).",
        "format", "gpx");
    parser.addOptions({systemOption, loOption, dxOption, dyOption, dzOption, hOption, outputOption,
                       formatOption});
    parser.addPositionalArgument("FILE", "The point list; stdin when absent or \"-\".", "[FILE]");

    if (const int status = command.parse(); status >= 0) {
        return status;
    }
    const std::optional<CoordinateSystem> system = SystemNamed(parser.value(systemOption));
    if (!system) {
        command.error(
            QString("unknown --system '%1' (bj54, xa80 or wgs84)").arg(parser.value(systemOption)));
        return kExitUsage;
    }
    const std::optional<Format> format = FormatNamed(parser.value(formatOption));
    if (!format) {
        command.error(
            QString("unknown --format '%1' (gpx, kml or csv)").arg(parser.value(formatOption)));
        return kExitUsage;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return command.usageError("at most one FILE");
    }

    const QString inputPath = files.isEmpty() ? QString() : files.front();
    const std::optional<QByteArray> bytes = ReadInput(command, inputPath);
    if (!bytes) {
        return kExitFailed;
    }

    GenerateGpxInput input;
    input.listText = DecodeListText(*bytes).toStdString();
    input.lo = parser.value(loOption).toStdString();
    input.dx = parser.value(dxOption).toStdString();
    input.dy = parser.value(dyOption).toStdString();
    input.dz = parser.value(dzOption).toStdString();
    input.h = parser.value(hOption).toStdString();
    input.system = *system;

    const GenerateGpxResult result = GenerateGpx(input);
    if (const auto* stop = std::get_if<GenerateGpxStop>(&result)) {
        // The user looks at the input file, so its line numbers are named.
        command.error(QString::fromStdString(StopMessage(*stop, stop->inputLine)));
        return kExitFailed;
    }
    const GenerateGpxOutput& output = std::get<GenerateGpxOutput>(result);
    const QString outputPath = parser.value(outputOption);
    if (*format != Format::Gpx) {
        const std::string bytes =
            *format == Format::Kml ? KmlDocument(output) : CsvDocument(output);
        QString error;
        if (outputPath.isEmpty() || outputPath == "-") {
            return WriteStdout(command, bytes) ? kExitDone : kExitFailed;
        }
        if (!WriteFileAtomically(outputPath, bytes, &error)) {
            command.error(QString("cannot write %1: %2").arg(outputPath, error));
            return kExitFailed;
        }
        return kExitDone;
    }
    const std::string& document = output.document();

    if (outputPath.isEmpty() || outputPath == "-") {
        for (const std::string_view piece : GpxFilePieces(document)) {
            if (!WriteStdout(command, piece)) {
                return kExitFailed;
            }
        }
        return kExitDone;
    }
    QString error;
    if (!SaveGpxFile(outputPath, document, &error)) {
        command.error(QString("cannot write %1: %2").arg(outputPath, error));
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace wayfrel
