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
#include "solve_local_points.h"
#include "solve_points.h"
#include "solve_systems.h"
#include "system_options.h"
#include "text/local_model_text.h"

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
        "With --points FILE: the parameters from all common points of FILE, one per\n"
        "line \"name,X,Y,H,B,L,H84\" (B, L decimal degrees or d°m′s″; a zone number\n"
        "in Y sets that point's meridian), printed as `wayfrel convert` options,\n"
        "then the residuals (m), their RMS, probable blunders and warnings.\n"
        "FILE may also be a sheet: .xlsx, .ods, or .csv with a heading row; the columns\n"
        "by their headings (点名, X, Y, H, 纬度/B, 经度/L, 大地高/H84, any order) or,\n"
        "for --model 4 and --from/--to, in list order; --sheet picks the sheet.");
    command.setEpilogue(
        QString::fromUtf8(
            "The field options start from the calculator window's starting values (its\n"
            "form's defaults, shown above): they are not a worked example. The worked\n"
            "example of the calculator's help is the one below.\n"
            "Common points: blunders are found by data snooping: each north and east\n"
            "residual divided by its own standard deviation (from --sigma, default 2 cm,\n"
            "and the redundancy numbers) is compared with 3.29, the standard normal\n"
            "distribution's two-sided α = 0.001 value; the largest above it is named a\n"
            "probable blunder (粗差点) and left out of the next round, until none is\n"
            "above. A point with a redundancy number below 0.1 cannot be tested\n"
            "(无法检验). The printed parameters use every point of the file.\n"
            "The seven parameters follow the coordinate-frame\n"
            "convention (EPSG 1032); rotations in arc-seconds, scale in ppm.\n"
            "With --from SYSTEM --to SYSTEM (see `wayfrel transform --help` for how a\n"
            "system is spelled) the two sides of a common point can be any two systems:\n"
            "each line is name, the --from side's coordinates, the --to side's, each in\n"
            "its own form (plane X,Y,H; geographic B,L,H), and the parameters take the\n"
            "--from side's earth-centred coordinates to the --to side's. Today's list\n"
            "name,X,Y,H,B,L,H84 is --from bj54:lo=111 --to wgs84. --save NAME keeps the\n"
            "result with its two systems for `wayfrel transform --via NAME`.\n") +

        kPackedAngleNote +
        "Exit status: 0 computed, 1 a field or line is not a number or cannot be\n"
        "computed (message on stderr), 2 wrong usage.\n"
        "\n"
        "Example: one point known in both systems, then seven (G4 is 20 m off on\n"
        "purpose).\n"
        "  $ wayfrel solve --datum 54 --x 3500532 --y 437330 --h 2600 --b-deg 31 --b-min 37 "
        "--b-sec 30.774 --l-deg 110 --l-min 20 --l-sec 20.552 --h84 2580 --lo 111\n"
        "  DX=78.268 DY=-94.685 DZ=-57.174\n"
        "  common.txt:\n"
        "    点名,X,Y,H,B,L,H84\n"
        "    G1,3482000.000,428000.000,2500.000,31.4573965389,110.2422977278,2517.9058\n"
        "    G2,3501300.000,451100.000,2537.000,31.6326605111,110.4843701778,2555.1818\n"
        "    G3,3520600.000,444000.000,2574.000,31.8063862556,110.4084286417,2592.1919\n"
        "    G4,3491020.000,435100.000,2611.000,31.5389811444,110.3164029583,2629.0021\n"
        "    G5,3510300.000,428000.000,2648.000,31.7126061139,110.2402299306,2666.0119\n"
        "    G6,3484600.000,451100.000,2685.000,31.4820520083,110.4851978333,2703.1202\n"
        "    G7,3500000.000,444000.000,2722.000,31.6206126389,110.4096068889,2740.1147\n"
        "  $ wayfrel solve --points common.txt --model 7\n"
        "  粗差点：G4\n"
        "The first line printed is the options to pass to `wayfrel convert`.\n"
        "\n"
        "Site calibration (--model 4): each line \"name,X,Y,h,x,y,H\": the national grid\n"
        "(X, Y, ellipsoidal height h) and the local grid (x, y, local height H). The four\n"
        "parameters x' = x0 + m(x cos a - y sin a), y' = y0 + m(x sin a + y cos a)\n"
        "(a in arc-seconds, scale (m-1)*1e6 ppm) and, with --height, the height anomaly\n"
        "h - H as a constant (1 point), plane (3) or quadratic surface (6). The first\n"
        "lines (four:..., height:...) are the model as a saved transformation holds it;\n"
        "then the residuals (r: redundancy number, w: the standardized residual of the\n"
        "blunder test above; --sigma for each plane coordinate, 5 cm for h - H).\n"
        "Five site control points:\n"
        "  site.txt:\n"
        "    K1,3381200.000,502300.000,45.210,2533.713,47079.813,57.106\n"
        "    K2,3383950.000,505800.000,52.880,5282.164,50581.160,64.816\n"
        "    K3,3379400.000,507100.000,38.640,731.461,51879.094,50.658\n"
        "    K4,3385100.000,500900.000,61.020,6434.447,45681.577,72.839\n"
        "    K5,3382300.000,504200.000,47.500,3632.863,48980.363,59.422\n"
        "  $ wayfrel solve --points site.txt --model 4 --height plane\n"
        "  四参数：x0=-3378512.4665 m  y0=-456788.9425 m  旋转=94.9948″  尺度=23.0322 ppm\n");
    // Only long forms: "h" is the height field.
    const QCommandLineOption datum(
        "datum", "Local datum: 54 (Beijing-1954, default), 80 (Xi'an-1980) or 2000 (CGCS2000).",
        "54|80|2000", "54");
    parser.addOption(datum);
    const QCommandLineOption points("points", "Solve from the common points of FILE.", "FILE");
    const QCommandLineOption model("model",
                                   "With --points: 3 (translations, default), 7 (Bursa-Wolf) "
                                   "parameters, or 4 (plane similarity to a local grid).",
                                   "3|7|4", "3");
    const QCommandLineOption height(
        "height", "With --model 4: fit the height anomaly as a constant, plane or quadratic.",
        "constant|plane|quadratic");
    const QCommandLineOption sigma(
        "sigma",
        "With --points: a-priori standard deviation (m) of a point's horizontal position\n"
        "difference (with --model 4: of each plane coordinate) for the blunder test\n"
        "(default 0.02).",
        "metres");
    const QCommandLineOption fromOption = FromSystemOption();
    const QCommandLineOption toOption = ToSystemOption();
    const QCommandLineOption saveOption(
        "save",
        "With --from/--to: keep the result as the saved transformation NAME\n"
        "(for transform --via NAME).",
        "name");
    const QCommandLineOption sheetOption(
        "sheet", "With --points: the sheet of an .xlsx or .ods file to read (default: the first).",
        "name");
    parser.addOptions(
        {points, model, height, sigma, fromOption, toOption, saveOption, sheetOption});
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
        return command.usageError("多余的参数“" + parser.positionalArguments().first() + "”");
    }
    const QString datumCode = parser.value(datum);
    if (datumCode != "54" && datumCode != "80" && datumCode != "2000") {
        return command.usageError("--datum 应为 54、80 或 2000，而不是“" + datumCode + "”");
    }
    if (parser.isSet(points)) {
        const QString modelText = parser.value(model);
        const std::optional<std::string> sheet =
            parser.isSet(sheetOption) ? std::optional(parser.value(sheetOption).toStdString())
                                      : std::nullopt;
        if (modelText != "3" && modelText != "7" && modelText != "4") {
            return command.usageError("--model 应为 3、7 或 4，而不是“" + modelText + "”");
        }
        if (parser.isSet(fromOption) != parser.isSet(toOption)) {
            return command.usageError("--from 和 --to 需要一起给出");
        }
        if (parser.isSet(fromOption)) {
            for (const QCommandLineOption* option :
                 {&datum, static_cast<const QCommandLineOption*>(&fieldOptions.back())}) {
                if (parser.isSet(*option)) {
                    return command.usageError("--from/--to 时不能再给 --" +
                                              option->names().front() + "（坐标系已说明）");
                }
            }
        } else if (parser.isSet(saveOption)) {
            return command.usageError("--save 需要 --from 和 --to");
        }
        // Only Lo of the calculator's fields applies to a list of points.
        for (std::size_t i = 0; i + 1 < calculator::kFieldCount; ++i) {
            if (parser.isSet(fieldOptions[i])) {
                return command.usageError("--points 时不能再给 --" +
                                          fieldOptions[i].names().front() + "（只有 --lo 适用）");
            }
        }
        if (modelText == "4") {
            if (parser.isSet(fromOption) || parser.isSet(saveOption)) {
                return command.usageError("--model 4 目前不能与 --from/--to/--save 一起使用");
            }
            std::optional<HeightFitKind> kind;
            if (parser.isSet(height)) {
                kind = HeightFitKindFromName(parser.value(height).toStdString());
                if (!kind) {
                    return command.usageError(
                        "--height 应为 constant、plane 或 quadratic，而不是“" +
                        parser.value(height) + "”");
                }
            }
            return SolveLocalPoints(command, parser.value(points), kind, parser.value(sigma),
                                    sheet);
        }
        if (parser.isSet(height)) {
            return command.usageError("--height 目前只能与 --model 4 一起使用");
        }
        if (parser.isSet(fromOption)) {
            return SolveBetweenSystems(command, parser.value(points), modelText.toInt(),
                                       parser.value(fromOption), parser.value(toOption),
                                       parser.value(saveOption), parser.value(sigma), sheet);
        }
        return SolvePoints(command, parser.value(points), modelText.toInt(), datumCode,
                           parser.value(fieldOptions.back()), parser.value(sigma), sheet);
    }
    for (const QCommandLineOption* option :
         {&fromOption, &toOption, &saveOption, &height, &sheetOption}) {
        if (parser.isSet(*option)) {
            return command.usageError("--" + option->names().front() + " 只能与 --points 一起使用");
        }
    }
    if (parser.isSet(model)) {
        return command.usageError("--model 只能与 --points 一起使用");
    }
    if (parser.isSet(sigma)) {
        return command.usageError("--sigma 只能与 --points 一起使用");
    }

    calculator::Fields fields;
    for (std::size_t i = 0; i < calculator::kFieldCount; ++i) {
        fields[i] = parser.value(fieldOptions[i]).toStdString();
    }
    const calculator::ComputeOutcome outcome = calculator::Compute(fields, datumCode.toStdString());
    if (outcome.kind == calculator::ComputeOutcome::Kind::kBadField) {
        // The option and its value, then the window's message for the field.
        const std::size_t i = outcome.badField;
        command.error(QString("--%1 “%2”：%3")
                          .arg(QString::fromLatin1(kFieldOptions[i].name),
                               QString::fromStdString(fields[i]),
                               QString::fromStdString(outcome.message)));
        return kExitFailed;
    }
    if (outcome.kind != calculator::ComputeOutcome::Kind::kComputed) {
        command.error(QString::fromStdString(outcome.message));
        return kExitFailed;
    }
    const std::string line = "DX=" + outcome.results[0] + " DY=" + outcome.results[1] +
                             " DZ=" + outcome.results[2] + "\n";
    if (!outcome.warning.empty()) {
        command.error(QString::fromStdString(outcome.warning));
    }
    return WriteStdout(command, line) ? kExitDone : kExitFailed;
}

}  // namespace wayfrel
