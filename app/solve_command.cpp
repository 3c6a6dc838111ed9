// wayfrel solve: the calculator's computation without a window.
#include <QCommandLineOption>
#include <QStringList>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "calculator/calculator_core.h"
#include "command_line.h"
#include "commands.h"

namespace wayfrel {
namespace {

struct FieldOption {
    const char* name;
    const char* description;
};

// The options for the calculator's eleven fields, in the window's order.
constexpr std::array<FieldOption, calculator::kFieldCount> kFieldOptions = {{
    {"x", "northing on the local datum, metres"},
    {"y", "easting without zone number, metres"},
    {"h", "height on the local datum, metres"},
    {"b-deg", "WGS-84 latitude: degrees"},
    {"b-min", "WGS-84 latitude: minutes"},
    {"b-sec", "WGS-84 latitude: seconds"},
    {"l-deg", "WGS-84 longitude: degrees"},
    {"l-min", "WGS-84 longitude: minutes"},
    {"l-sec", "WGS-84 longitude: seconds"},
    {"h84", "WGS-84 ellipsoidal height, metres"},
    {"lo", "central meridian of the projection, packed degrees"},
}};

}  // namespace

int RunSolve(int argc, char** argv) {
    CommandLine command("solve", argc, argv);
    QCommandLineParser& parser = command.parser();
    parser.setApplicationDescription(
        "Computes the datum shift DX, DY, DZ (metres) from one point known on the local\n"
        "datum and on WGS-84, as the calculator window does, and prints\n"
        "DX=… DY=… DZ=… on one line.\n"
        "Exit status: 0 computed, 1 a field is not a number or cannot be computed\n"
        "(message on stderr), 2 wrong usage.");
    // Only long forms: "h" is the height field.
    const QCommandLineOption datum(
        "datum", "Local datum: 54 (Beijing-1954, default), 80 (Xi'an-1980) or 2000 (CGCS2000).",
        "54|80|2000", "54");
    parser.addOption(datum);
    const calculator::Fields& defaults = calculator::DesignDefaults();
    std::vector<QCommandLineOption> fieldOptions;
    for (std::size_t i = 0; i < calculator::kFieldCount; ++i) {
        const QString value = QString::fromStdString(defaults[i]);
        fieldOptions.emplace_back(QString::fromLatin1(kFieldOptions[i].name),
                                  QStringLiteral("%1 (default %2).")
                                      .arg(QString::fromUtf8(kFieldOptions[i].description), value),
                                  "T", value);
        parser.addOption(fieldOptions.back());
    }

    if (const int status = command.parse(); status >= 0) {
        return status;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return command.usageError("unexpected argument " + parser.positionalArguments().first());
    }
    const QString datumCode = parser.value(datum);
    if (datumCode != "54" && datumCode != "80" && datumCode != "2000") {
        return command.usageError("--datum must be 54, 80 or 2000, not " + datumCode);
    }

    calculator::Fields fields;
    for (std::size_t i = 0; i < calculator::kFieldCount; ++i) {
        fields[i] = parser.value(fieldOptions[i]).toStdString();
    }
    const calculator::ComputeOutcome outcome = calculator::Compute(fields, datumCode.toStdString());
    if (outcome.kind != calculator::ComputeOutcome::Kind::kComputed) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(outcome.message.size()),
                     outcome.message.data());
        return kExitFailed;
    }
    const std::string line = "DX=" + outcome.results[0] + " DY=" + outcome.results[1] +
                             " DZ=" + outcome.results[2] + "\n";
    return WriteStdout(command, line) ? kExitDone : kExitFailed;
}

}  // namespace wayfrel
