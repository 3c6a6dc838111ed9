// wayfrel convert: the Generate-GPX run without a window, for scripts and
// batches. It writes exactly the file that saving from the main window writes.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "gpx/generate_gpx.h"
#include "gpx/gpx_file.h"
#include "ui/common/save_file.h"
#include "ui/common/text_decoding.h"

namespace wayfrel {
namespace {

constexpr int kConverted = 0;
constexpr int kNotConverted = 1;  // the run stopped, or a file could not be read or written
constexpr int kUsageError = 2;

void PrintError(const QString& text) {
    std::fprintf(stderr, "wayfrel convert: %s\n", text.toLocal8Bit().constData());
}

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

std::optional<QByteArray> ReadInput(const QString& path) {
    QFile file;
    const bool opened = path.isEmpty() || path == "-"
                            ? file.open(stdin, QIODevice::ReadOnly)
                            : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        PrintError(QString("cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return file.readAll();
}

bool WriteToStdout(const std::string& document) {
    for (const std::string_view piece : {kGpxFileStart, std::string_view(document), kGpxFileEnd}) {
        if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size()) {
            break;
        }
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        PrintError("cannot write the standard output");
        return false;
    }
    return true;
}

}  // namespace

int RunConvert(int argc, char** argv) {
    // The usage line shows the program name as the user types it.
    char programName[] = "wayfrel convert";
    std::vector<char*> arguments(argv, argv + argc);
    arguments[0] = programName;
    arguments.push_back(nullptr);
    QCoreApplication app(argc, arguments.data());
    QCoreApplication::setApplicationName("wayfrel convert");
    QCoreApplication::setApplicationVersion(WAYFREL_VERSION);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Converts a point list (one point per line: name, X, Y or name, B, L) to a GPX 1.1\n"
        "file, as the main window's buttons \"生成GPX文件\" and \"保存GPX文件\" do.\n"
        "The list is read as UTF-8, or as GB18030 when it is not valid UTF-8.\n"
        "Exit status: 0 converted, 1 not converted (the message names the line of\n"
        "the input), 2 wrong usage.");
    // Not addHelpOption(): its "-h" is taken by the height.
    const QCommandLineOption helpOption(QStringList{"help", "?"}, "Displays this help.");
    parser.addOption(helpOption);
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption systemOption(
        "system", "Coordinate system of the list: bj54, xa80 or wgs84 (default bj54).", "system",
        "bj54");
    const QCommandLineOption loOption("lo", "Central meridian Lo, packed degrees (default 111).",
                                      "text", "111");
    const QCommandLineOption dxOption("dx", "Datum shift dx in metres (default -6).", "text", "-6");
    const QCommandLineOption dyOption("dy", "Datum shift dy in metres (default -110).", "text",
                                      "-110");
    const QCommandLineOption dzOption("dz", "Datum shift dz in metres (default -48).", "text",
                                      "-48");
    const QCommandLineOption hOption("h", "Mean height H of the points, metres (default 2600).",
                                     "text", "2600");
    const QCommandLineOption outputOption(
        "o", "Write the GPX file to <file> (replaced only when complete) instead of stdout.",
        "file");
    parser.addOptions(
        {systemOption, loOption, dxOption, dyOption, dzOption, hOption, outputOption});
    parser.addPositionalArgument("FILE", "The point list; stdin when absent or \"-\".", "[FILE]");

    if (!parser.parse(QCoreApplication::arguments())) {
        PrintError(parser.errorText() + "\nTry 'wayfrel convert --help'.");
        return kUsageError;
    }
    if (parser.isSet(helpOption)) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return kConverted;
    }
    if (parser.isSet(versionOption)) {
        std::printf("wayfrel %s\n", WAYFREL_VERSION);
        return kConverted;
    }
    const std::optional<CoordinateSystem> system = SystemNamed(parser.value(systemOption));
    if (!system) {
        PrintError(
            QString("unknown --system '%1' (bj54, xa80 or wgs84)").arg(parser.value(systemOption)));
        return kUsageError;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        PrintError("at most one FILE\nTry 'wayfrel convert --help'.");
        return kUsageError;
    }

    const QString inputPath = files.isEmpty() ? QString() : files.front();
    const std::optional<QByteArray> bytes = ReadInput(inputPath);
    if (!bytes) {
        return kNotConverted;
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
        PrintError(QString::fromStdString(StopMessage(*stop, stop->inputLine)));
        return kNotConverted;
    }
    const std::string& document = std::get<GenerateGpxOutput>(result).document();

    const QString outputPath = parser.value(outputOption);
    if (outputPath.isEmpty() || outputPath == "-") {
        return WriteToStdout(document) ? kConverted : kNotConverted;
    }
    QString error;
    if (!SaveGpxFile(outputPath, document, &error)) {
        PrintError(QString("cannot write %1: %2").arg(outputPath, error));
        return kNotConverted;
    }
    return kConverted;
}

}  // namespace wayfrel
