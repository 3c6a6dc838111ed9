#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>
#include <string>
#include <string_view>

#include "commands.h"
#include "ui/calculator/core/calculator_core.h"

namespace wayfrel {
namespace {

// The options for the calculator's eleven fields, in the window's order.
constexpr const char* kFieldOptions[calculator::kFieldCount] = {
    "x", "y", "h", "b-deg", "b-min", "b-sec", "l-deg", "l-min", "l-sec", "h84", "lo"};

constexpr const char* kUsage =
    "usage: wayfrel solve [--datum 54|80] [--x T] [--y T] [--h T]\n"
    "                     [--b-deg T] [--b-min T] [--b-sec T]\n"
    "                     [--l-deg T] [--l-min T] [--l-sec T] [--h84 T] [--lo T]\n"
    "\n"
    "Computes the datum shift DX, DY, DZ (metres) from one point known on the local\n"
    "datum and on WGS-84, as the calculator window does, and prints\n"
    "DX=… DY=… DZ=… on one line.\n"
    "\n"
    "  --datum 54|80   local datum: Beijing-1954 (default) or Xi'an-1980\n"
    "  --x T           northing on the local datum, metres (3500532)\n"
    "  --y T           easting without zone number, metres (437330)\n"
    "  --h T           height on the local datum, metres (2600)\n"
    "  --b-deg T       WGS-84 latitude: degrees (31)\n"
    "  --b-min T       WGS-84 latitude: minutes (00)\n"
    "  --b-sec T       WGS-84 latitude: seconds (30.774)\n"
    "  --l-deg T       WGS-84 longitude: degrees (110)\n"
    "  --l-min T       WGS-84 longitude: minutes (20)\n"
    "  --l-sec T       WGS-84 longitude: seconds (23.752)\n"
    "  --h84 T         WGS-84 ellipsoidal height, metres (2600)\n"
    "  --lo T          central meridian of the projection, degrees (111)\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "\n"
    "Exit status: 0 computed, 1 a field is not a number or cannot be computed\n"
    "(message on stderr), 2 wrong usage.\n";

void PrintLine(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

int UsageError(const QString& what) {
    PrintLine(stderr, "wayfrel solve: " + what.toStdString());
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int RunSolve(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }

    QCommandLineParser parser;
    // Only the long form: "h" is the height field.
    const QCommandLineOption help("help", "show this text");
    const QCommandLineOption version("version", "show the version");
    const QCommandLineOption datum("datum", "local datum", "54|80", "54");
    parser.addOptions({help, version, datum});
    const calculator::Fields& defaults = calculator::DesignDefaults();
    std::vector<QCommandLineOption> fieldOptions;
    for (std::size_t i = 0; i < calculator::kFieldCount; ++i) {
        fieldOptions.emplace_back(QString::fromLatin1(kFieldOptions[i]), QString(), "T",
                                  QString::fromStdString(defaults[i]));
        parser.addOption(fieldOptions.back());
    }

    if (!parser.parse(arguments)) {
        return UsageError(parser.errorText());
    }
    if (parser.isSet(help)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("wayfrel %s\n", WAYFREL_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError("unexpected argument " + parser.positionalArguments().first());
    }
    const QString datumCode = parser.value(datum);
    if (datumCode != "54" && datumCode != "80") {
        return UsageError("--datum must be 54 or 80, not " + datumCode);
    }

    calculator::Fields fields;
    for (std::size_t i = 0; i < calculator::kFieldCount; ++i) {
        fields[i] = parser.value(fieldOptions[i]).toStdString();
    }
    const calculator::ComputeOutcome outcome = calculator::Compute(fields, datumCode == "54");
    if (outcome.kind != calculator::ComputeOutcome::Kind::kComputed) {
        PrintLine(stderr, outcome.message);
        return 1;
    }
    std::printf("DX=%s DY=%s DZ=%s\n", outcome.results[0].c_str(), outcome.results[1].c_str(),
                outcome.results[2].c_str());
    return 0;
}

}  // namespace wayfrel
