// wayfrel solve: the calculator's computation without a window.
#include <QCommandLineOption>
#include <QFileInfo>
#include <QStringList>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "calculator/calculator_core.h"
#include "command_line.h"
#include "commands.h"
#include "conversion_options.h"
#include "formats/gdal_geoid.h"
#include "geodesy/transformation_solution.h"
#include "solve_local_points.h"
#include "solve_points.h"
#include "solve_systems.h"
#include "text/local_model_text.h"

namespace wayfrel {
namespace {

// Name and help text of one calculator field's option.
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

// Without --points, it fills the calculator's eleven fields from options and prints the
// three-parameter shift. With --points, it checks the option combinations and hands over to
// SolvePoints, SolveLocalPoints or SolveBetweenSystems.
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
            "convention (EPSG 1032; printed as --convention cf, saved as conv=cf);\n"
            "rotations in arc-seconds, scale in ppm. Software using the position-vector\n"
            "convention (EPSG 1033, WKT TOWGS84) takes the same rotations negated.\n"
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
        "Local models (--model 4, 3+4, 7+4; --height): four parameters from a grid to a\n"
        "local grid, x' = x0 + m(x cos a - y sin a), y' = y0 + m(x sin a + y cos a) (a in\n"
        "arc-seconds, scale (m-1)*1e6 ppm), and with --height the height anomaly h - H\n"
        "over the local grid as a constant (1 point), plane (3) or quadratic surface (6).\n"
        "Without --from/--to each line is \"name,X,Y,h,x,y,H\": the national grid (X, Y,\n"
        "ellipsoidal height h) and the local grid (x, y, local height H). With --from\n"
        "SYSTEM --to SYSTEM each line is name, the --from side, then the local grid's\n"
        "x,y,H: the --from points go through the shift (3+4, 7+4: solved first, the\n"
        "local grid taken as the --to system's coordinates; 4: each system's own shift)\n"
        "and the --to system's projection, then the four parameters are fitted to the\n"
        "local grid and the height fit to h - H. --from wgs84 with GPS control points\n"
        "and --model 4 is a site calibration. --height with --model 3 or 7 adds a height\n"
        "fit on the --to system's grid. The first lines (shift:..., four:..., height:...)\n"
        "are the parts exactly as the saved transformation holds them; then the\n"
        "residuals (r: redundancy number, w: the standardized residual of the blunder\n"
        "test above; --sigma for each plane coordinate, 5 cm for h - H). --save NAME\n"
        "keeps it for transform, to-plane and convert --via NAME, which apply the whole\n"
        "chain (H = h - ζ(x,y) to the plane, h = H + ζ to GPS) and name on stderr a\n"
        "point farther outside the control points than a tenth of their extent.\n"
        "Five site control points (GPS B, L, h; local x, y, H), then two GPS points to\n"
        "the local grid:\n"
        "  site.txt:\n"
        "    K1,31.5873241,114.0921855,45.210,2343.012,48671.580,33.281\n"
        "    K2,31.6121087,114.1289912,52.880,5093.114,52163.063,41.001\n"
        "    K3,31.5711304,114.1427130,38.640,550.359,53468.975,26.891\n"
        "    K4,31.6225520,114.0775034,61.020,6248.731,47277.042,48.971\n"
        "    K5,31.5980101,114.1123356,47.500,3528.808,50583.481,35.605\n"
        "  $ wayfrel solve --points site.txt --from wgs84 --to cgcs2000:zone3=38,prefix=no "
        "--model 4 --height plane --save site\n"
        "  四参数：x0=-3493599.7937 m  y0=-461700.0803 m  旋转=95.0064″  尺度=22.9456 ppm\n"
        "  已保存为转换“site”：wgs84 -> cgcs2000:zone3=38,prefix=no\n"
        "  gps.txt:\n"
        "    K1,31.5873241,114.0921855,45.210\n"
        "    Q1,31.6,114.11,50\n"
        "  $ wayfrel to-plane --via site --format cass gps.txt\n"
        "  K1,,48671.581,2343.012,33.281\n"
        "  Q1,,50361.699,3749.330,38.094\n"
        "Over a large or hilly site, EGM96 (proj-data) first, then a plane on what it\n"
        "leaves (remove-restore):\n"
        "  $ wayfrel solve --points site.txt --from wgs84 --to cgcs2000:zone3=38,prefix=no "
        "--model 4 --height geoid+plane --save site-egm96\n"
        "  已保存为转换“site-egm96”：wgs84 -> cgcs2000:zone3=38,prefix=no\n");
    // Only long forms: "h" is the height field.
    const QCommandLineOption datum(
        "datum", "Local datum: 54 (Beijing-1954, default), 80 (Xi'an-1980) or 2000 (CGCS2000).",
        "54|80|2000", "54");
    // --datum is added on its own, before the shared options; it is rejected later when
    // --from/--to name the systems.
    parser.addOption(datum);
    // Its presence selects the common-point branch; without it the single-point calculator runs.
    const QCommandLineOption points("points", "Solve from the common points of FILE.", "FILE");
    // The default "3" applies only with --points; setting --model without --points is a usage
    // error.
    const QCommandLineOption model(
        "model",
        "With --points: 3 (translations, default), 7 (Bursa-Wolf) parameters, 4 (plane\n"
        "similarity to a local grid), or with --from/--to 3+4 and 7+4 (the shift, then\n"
        "four parameters from the --to system's grid to the local grid).",
        "3|7|4|3+4|7+4", "3");
    // Has no default, so parser.isSet tells whether any height fit was asked for.
    const QCommandLineOption height(
        "height",
        "Fit the height anomaly h - H over the local grid as a constant, plane or\n"
        "quadratic: with --model 4, or with --from/--to after any model. geoid takes\n"
        "a geoid model's anomaly off first (remove-restore; --geoid), geoid+KIND fits\n"
        "KIND to what it leaves.",
        "constant|plane|quadratic|geoid[+KIND]");
    // Only read when --height names geoid; setting it otherwise is a usage error.
    const QCommandLineOption geoidOption(
        "geoid",
        "With --height geoid…: the geoid model, egm96 (proj-data's EGM96, default) or a\n"
        "grid file (.gtx, .ggf, GeoTIFF, .isg, .byn, NGS .bin).",
        "egm96|FILE", "egm96");
    // Its text goes to the solvers unparsed; without --points, setting it is a usage error.
    const QCommandLineOption sigma(
        "sigma",
        "With --points: a-priori standard deviation (m) of a point's horizontal position\n"
        "difference (with --model 4: of each plane coordinate) for the blunder test\n"
        "(default 0.02).",
        "metres");
    // Adds the shared options with systems enabled and conversion disabled; its parse, hasSystems
    // and readTransformation are used below.
    const ConversionOptions options(command, {.conversion = false, .systems = true});
    // Accepted only with --from and --to, checked in the --points branch.
    const QCommandLineOption saveOption(
        "save",
        "With --from/--to: keep the result as the saved transformation NAME\n"
        "(for transform --via NAME).",
        "name");
    // Stays nullopt unless given, so the solvers pick the first sheet.
    const QCommandLineOption sheetOption(
        "sheet", "With --points: the sheet of an .xlsx or .ods file to read (default: the first).",
        "name");
    // The field options are added after these, in calculator order, so fieldOptions[i] matches
    // field i.
    parser.addOptions({points, model, height, geoidOption, sigma, saveOption, sheetOption});
    // The calculator window's starting values become each field option's default and appear in its
    // help.
    const calculator::Fields& defaults = calculator::DesignDefaults();
    std::vector<QCommandLineOption> fieldOptions;
    // Every field option takes a value named "T" and defaults to the window's value, so an unset
    // field still has a value for Compute. The last entry is --lo.
    for (std::size_t i = 0; i < calculator::kFieldCount; ++i) {
        const QString value = QString::fromStdString(defaults[i]);
        fieldOptions.emplace_back(QString::fromLatin1(kFieldOptions[i].name),
                                  QStringLiteral("%1 (default %2).")
                                      .arg(QString::fromUtf8(kFieldOptions[i].description), value),
                                  "T", value);
        parser.addOption(fieldOptions.back());
    }

    // Set by options.parse when it ends the run.
    int status = 0;
    // nullopt means stop, with `status` holding the exit code, for example after --help or a bad
    // shared option.
    std::optional<ConversionSettings> settings = options.parse(status);
    if (!settings) {
        return status;
    }
    // The solve command takes no positional arguments; the first extra one is named in the
    // message.
    if (!parser.positionalArguments().isEmpty()) {
        return command.usageError("多余的参数“" + parser.positionalArguments().first() + "”");
    }
    // The same three codes are later passed to SolvePoints or Compute as text.
    const QString datumCode = parser.value(datum);
    if (datumCode != "54" && datumCode != "80" && datumCode != "2000") {
        return command.usageError("--datum 应为 54、80 或 2000，而不是“" + datumCode + "”");
    }
    if (parser.isSet(points)) {
        const QString modelText = parser.value(model);
        // The sheet name is passed on only when given.
        const std::optional<std::string> sheet =
            parser.isSet(sheetOption) ? std::optional(parser.value(sheetOption).toStdString())
                                      : std::nullopt;
        // Unknown model names give nullopt and a usage error that quotes the text.
        const std::optional<TransformationModel> kind =
            TransformationModelFromName(modelText.toStdString());
        if (!kind) {
            return command.usageError("--model 应为 3、7、4、3+4 或 7+4，而不是“" + modelText +
                                      "”");
        }
        const bool systems = options.hasSystems();
        if (systems) {
            // With --from/--to, the systems already say the datum and meridian, so --datum and
            // --lo (fieldOptions.back()) are refused.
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
        // An empty heightKind with geoid set means "geoid" alone: only the geoid's anomaly, no
        // surface fitted.
        std::optional<HeightFitKind> heightKind;
        GeoidModel geoid;
        if (parser.isSet(height)) {
            std::string kindText = parser.value(height).toStdString();
            // For example, "geoid+plane" keeps "plane" after substr(6), while "geoid" alone leaves
            // kindText empty.
            if (kindText == "geoid" || kindText.starts_with("geoid+")) {
                // The built-in spelling is kept as is; any other value is a file, stored as an
                // absolute path.
                geoid.spelling =
                    parser.value(geoidOption) == kEgm96Spelling
                        ? std::string(kEgm96Spelling)
                        : QFileInfo(parser.value(geoidOption)).absoluteFilePath().toStdString();
                kindText = kindText == "geoid" ? "" : kindText.substr(6);
            } else if (parser.isSet(geoidOption)) {
                return command.usageError("--geoid 需要 --height geoid 或 geoid+KIND");
            }
            if (!kindText.empty()) {
                // Covers plain kinds such as "quadratic" and the part after "geoid+"; an unknown
                // name is quoted in the message.
                heightKind = HeightFitKindFromName(kindText);
                if (!heightKind) {
                    return command.usageError(
                        "--height 应为 constant、plane、quadratic、geoid 或 geoid+KIND，而不是“" +
                        parser.value(height) + "”");
                }
            }
        } else if (parser.isSet(geoidOption)) {
            return command.usageError("--geoid 需要 --height geoid 或 geoid+KIND");
        }
        // The geoid route requires systems; the local four-parameter list has no --from side to
        // reduce.
        if (geoid.present()) {
            if (!systems) {
                return command.usageError("--height geoid 需要 --from 和 --to");
            }
            try {
                // A grid that cannot be read throws GeoidError here, which gives exit 1 rather
                // than a usage error.
                geoid.Grid();  // checked when named
            } catch (const GeoidError& e) {
                command.error(QString::fromStdString(e.what()));
                return kExitFailed;
            }
        }
        // The file name byte for byte, as the system gives it.
        const QByteArray pointsPath = command.native(parser.value(points));
        if (systems) {
            // Reads the --from/--to systems into settings->transformation; its source and target
            // are used next.
            if (!options.readTransformation(*settings, status)) {
                return status;
            }
            return SolveBetweenSystems(command, pointsPath, *kind, heightKind, geoid,
                                       settings->transformation->source,
                                       settings->transformation->target, parser.value(saveOption),
                                       parser.value(sigma), sheet);
        }
        // Without systems, the four-parameter model reads lines "name,X,Y,h,x,y,H" directly.
        if (*kind == TransformationModel::kFour) {
            return SolveLocalPoints(command, pointsPath, heightKind, parser.value(sigma), sheet);
        }
        // 3+4 and 7+4 first need a shift between two named systems.
        if (*kind != TransformationModel::kThree && *kind != TransformationModel::kSeven) {
            return command.usageError("--model " + modelText + " 需要 --from 和 --to");
        }
        // A height fit after model 3 or 7 needs the --to system's grid, so it requires systems.
        if (heightKind) {
            return command.usageError(
                "--height 与 --model 3 或 7 需要 --from 和 --to（高程拟合在平面的目标坐标系上）");
        }
        // The model text is "3" or "7" here, so toInt gives 3 or 7. --lo's value (default
        // included) sets the meridian.
        return SolvePoints(command, pointsPath, modelText.toInt(), datumCode,
                           parser.value(fieldOptions.back()), parser.value(sigma), sheet);
    }
    // From here on the single-point calculator runs; every --points-only option is refused.
    if (options.hasSystems()) {
        return command.usageError("--from/--to 只能与 --points 一起使用");
    }
    for (const QCommandLineOption* option : {&saveOption, &height, &sheetOption}) {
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

    // Unset fields keep their window defaults, so Compute always gets all eleven values.
    calculator::Fields fields;
    for (std::size_t i = 0; i < calculator::kFieldCount; ++i) {
        fields[i] = parser.value(fieldOptions[i]).toStdString();
    }
    const calculator::ComputeOutcome outcome = calculator::Compute(fields, datumCode.toStdString());
    // badField indexes kFieldOptions, so the message names the option, for example --b-min, with
    // the value given.
    if (outcome.kind == calculator::ComputeOutcome::Kind::kBadField) {
        // The option and its value, then the window's message for the field.
        const std::size_t i = outcome.badField;
        command.error(QString("--%1 “%2”：%3")
                          .arg(QString::fromLatin1(kFieldOptions[i].name),
                               QString::fromStdString(fields[i]),
                               QString::fromStdString(outcome.message)));
        return kExitFailed;
    }
    // Every outcome other than computed or a bad field ends with its own message and exit 1.
    if (outcome.kind != calculator::ComputeOutcome::Kind::kComputed) {
        command.error(QString::fromStdString(outcome.message));
        return kExitFailed;
    }
    // The first three results are DX, DY and DZ, printed as one line, for example "DX=78.268
    // DY=-94.685 DZ=-57.174".
    const std::string line = "DX=" + outcome.results[0] + " DY=" + outcome.results[1] +
                             " DZ=" + outcome.results[2] + "\n";
    // A warning goes to stderr but does not stop the result being printed.
    if (!outcome.warning.empty()) {
        command.error(QString::fromStdString(outcome.warning));
    }
    // A failed write to standard output gives exit 1.
    return WriteStdout(command, line) ? kExitDone : kExitFailed;
}

}  // namespace wayfrel
