// wayfrel area: the parcels of submission files (坐标报盘) with their plane
// and ellipsoidal areas, and what a reviewer would send back.
#include <QFile>
#include <variant>

#include "command_line.h"
#include "commands.h"
#include "geodesy/arithmetic_error.h"
#include "io/parcel_files.h"
#include "run/parcel_run.h"

namespace wayfrel {

// Each file is handled on its own. A file that cannot be loaded or computed sets status 1 and the
// loop moves on to the next file, while a failed write to standard output ends the run at once.
int RunArea(int argc, char** argv) {
    CommandLine command("area", argc, argv);
    QCommandLineParser& parser = command.parser();
    parser.setApplicationDescription(
        "Prints the area of every parcel of a land-submission coordinate file (坐标报盘):\n"
        "the plane area (outer ring minus holes, shoelace on the Gauss-Krüger\n"
        "coordinates) and the ellipsoidal area (the land-survey series for the area of\n"
        "an ellipsoidal trapezoid, on the file's own ellipsoid and meridian), each in\n"
        "m², 公顷 and 亩, beside the declared 地块面积.");
    command.setEpilogue(QString::fromUtf8(
        "The system comes from the file's header (坐标系, 几度分带, 带号; Y with or\n"
        "without the zone number). Files may be UTF-8 or GBK.\n"
        "\n"
        "Checks printed on stderr (the table is printed all the same): a ring with\n"
        "fewer than three corners, 界址点数 not the number of point lines (with or\n"
        "without the repeated closing points), sides that cross or touch, a corner\n"
        "given twice in a row, a hole outside its parcel, and a declared area off both\n"
        "computed ones by more than 1 m² + 0.05 %.\n"
        "\n"
        "Accuracy: the ellipsoidal area agrees with the geodesic polygon through the\n"
        "same corners (GeographicLib) within 2·10⁻⁷ of the area + 0.001 m², from 1 m²\n"
        "to 100 km².\n"
        "\n"
        "Exit status: 0 printed, 1 a file could not be read (the message names its\n"
        "line, field and value), 2 wrong usage.\n"
        "\n"
        "Example:\n"
        "  parcels.txt:\n"
        "    [属性描述]\n"
        "    坐标系=2000国家大地坐标系\n"
        "    几度分带=3\n"
        "    带号=38\n"
        "    [地块坐标]\n"
        "    5,0.1234,D01,某某地块,面,,,,@\n"
        "    J1,1,3500000.000,38450000.000\n"
        "    J2,1,3500000.000,38450035.000\n"
        "    J3,1,3499964.740,38450035.000\n"
        "    J4,1,3499964.740,38450000.000\n"
        "    J1,1,3500000.000,38450000.000\n"
        "  $ wayfrel area parcels.txt\n"
        "  地块编号\t地块名称\t界址点数\t平面面积(m²)\t平面面积(公顷)\t平面面积(亩)\n"
        "  D01\t某某地块\t4\t1234.100\t0.1234\t1.8511\n"));
    parser.addPositionalArgument("FILE", "Submission files (坐标报盘 TXT).", "FILE…");
    // parse() returns 0 after help or version, 2 on a usage error and -1 to go on, so any
    // non-negative value is the final status.
    if (const int status = command.parse(); status >= 0) {
        return status;
    }
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) {
        return command.usageError("需要至少一个报盘文件");
    }
    int status = kExitDone;
    for (const QString& name : files) {
        const QByteArray path = command.native(name);
        auto loaded = LoadParcelFile(path);
        // A load failure is a QString that may hold several lines, and each line is printed with
        // the file's name in front, so every stderr line names its file.
        if (auto* error = std::get_if<QString>(&loaded)) {
            for (const QString& line : error->split('\n')) {
                command.error(name + "：" + line);
            }
            status = kExitFailed;
            continue;
        }
        const ParcelFile& file = std::get<LoadedParcelFile>(loaded).file;
        std::string text;
        // With two or more files, each table is headed by its file name, using the table's own
        // \r\n line ends.
        if (files.size() > 1) {
            text += "# " + name.toStdString() + "\r\n";
        }
        try {
            // The projection comes from the file's header. An ArithmeticError from it or from the
            // area table skips this file's output entirely, because the text is written only after
            // both succeed.
            const SystemProjection projection(SystemOfParcelFile(file));
            text += FormatParcelAreaTable(ParcelAreaTable(file, projection));
        } catch (const ArithmeticError&) {
            command.error(name + "：界址点不在坐标系的有效范围内，无法计算面积");
            status = kExitFailed;
            continue;
        }
        // WriteStdout has already printed the reason, and the remaining files are not processed.
        if (!WriteStdout(command, text)) {
            return kExitFailed;
        }
        // Findings go to stderr after the table and never change the exit status.
        for (const QString& finding : ParcelFindings(file)) {
            command.error(name + "：" + finding);
        }
    }
    // 0 only when every file was loaded and computed.
    return status;
}

}  // namespace wayfrel
