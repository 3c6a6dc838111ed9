// wayfrel convert: the Generate-GPX run without a window, for scripts and
// batches. It writes exactly the file that saving from the main window writes.
#include <QCommandLineOption>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <string>
#include <string_view>

#include "batch_run.h"
#include "command_line.h"
#include "commands.h"
#include "conversion_options.h"
#include "formats/csv_document.h"
#include "formats/gdal_sheet.h"
#include "formats/gpx_file.h"
#include "formats/kml_document.h"
#include "formats/modern_gpx.h"
#include "formats/plane_formats.h"
#include "gis_files_out.h"
#include "io/atomic_writer.h"
#include "io/gis_output.h"
#include "io/list_file.h"
#include "io/sheet_file.h"
#include "run/conversion_settings.h"
#include "run/generate_gpx.h"
#include "run/point_heights.h"
#include "run/run_description.h"
#include "run/transformation_run.h"
#include "text/cass_list.h"
#include "text/number_field.h"
#include "text/sheet_points.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

// In the order of --format's names; the rest are the GDAL-backed formats.
enum class Format { Gpx, Kml, Csv };

// The run's points for the GDAL-backed formats: on WGS-84, the latitude and
// longitude the GPX holds, each point's height, the route as the line.
std::vector<GisFile> RunAsGis(const GenerateGpxOutput& run, std::span<const double> heights,
                              GisFormat format, NameEncoding encoding) {
    // KMZ skips the point list: the file is the run's KML document, the same one --format kml
    // writes, zipped, so the heights and the name encoding play no part in it.
    if (format == GisFormat::kKmz) {
        return {{".kmz", ZipKml(KmlDocument(run))}};
    }
    // Each run point becomes one GIS point with its name, its input line counted on from
    // firstPointLine (the first point on firstPointLine, the third two lines after), its latitude
    // and longitude and the height at the same index, so `heights` must hold at least one value
    // per run point.
    std::vector<GisPoint> points;
    points.reserve(run.points.size());
    for (std::size_t i = 0; i < run.points.size(); ++i) {
        const RunPoint& point = run.points[i];
        points.push_back({std::string(run.name(point)), run.firstPointLine + i, point.latitude,
                          point.longitude, heights[i]});
    }
    // The route line is named from the first and last points, e.g. "4+01 TO 4+03" for the example
    // list in the help.
    return GisFilesOf(std::move(points), std::nullopt, true, run.firstName + " TO " + run.lastName,
                      format, encoding);
}

}  // namespace

// Builds the command's options, reads the settings they give, then converts either each input of a
// batch or the single input to its output with the same convertFile; the return value is the exit
// status.
int RunConvert(int argc, char** argv) {
    CommandLine command("convert", argc, argv);
    QCommandLineParser& parser = command.parser();
    parser.setApplicationDescription(
        "Converts a point list (one point per line: name, X, Y or name, B, L) to a GPX 1.1\n"
        "file, as the main window's buttons \"生成GPX文件\" and \"保存GPX文件\" do, or to\n"
        "KML or CSV as its exports do.\n"
        "The list is read as UTF-8, as UTF-16 with its byte-order mark, or as GB18030\n"
        "when it is not valid UTF-8; any other encoding is refused.");
    command.setEpilogue(
        QString::fromUtf8(
            "Input, one point per line, fields separated by commas, tabs, blanks or ;:\n"
            "  4+01,3500532,437330                 plane: name, X (northing), Y (easting)\n"
            "  4+01\t3500532\t37437330              Y with its zone number (3° zone 37)\n"
            "  P1,31°37′30.774″,110°20′23.752″     --system wgs84: name, B, L\n"
            "A first line such as \"点名,X,Y\" is a heading and is skipped. A sheet (.xlsx,\n"
            ".ods, or .csv with such a heading) is read by its headings, in any column\n"
            "order: 点名/name, X/北/N, Y/东/E or 纬度/B, 经度/L; --sheet picks a sheet. Plane "
            "points\n"
            "must be plausible: easting 100–900 km, X 100–6,700 km (about 1° to 60° N).\n"
            "Output: GPX 1.1, UTF-8 with a byte-order mark, one waypoint and one route\n"
            "point per point, six decimals (about 0.1 m).\n"
            "-h is the height H here, not help: help is --help.\n"
            "Several files or folders (the files directly inside): -o names a folder (made\n"
            "when missing), each output is its input's name with the format's suffix (.gpx)\n"
            "and never replaces an input; a file that fails is named and the rest go on;\n"
            "one line per file (its points, or the reason) and a summary on stdout, a\n"
            "progress bar on a terminal. Exit status 1 when any file failed.\n") +
        kPackedAngleNote +
        "Exit status: 0 converted, 1 not converted (the message names the line of\n"
        "the input), 2 wrong usage.\n"
        "\n"
        "Example: a list on Beijing-1954, central meridian 111°, with the shift from\n"
        "`wayfrel solve` (see its --help), to GPX and to KML.\n"
        "  points.txt:\n"
        "    点名,X,Y\n"
        "    4+01,3500532,437330\n"
        "    4+02,3500386,437366\n"
        "    4+03,3500240,437402\n"
        "  $ wayfrel convert --system bj54 --lo 111 --dx 78.268 --dy -94.685 --dz -57.174 -o "
        "points.gpx points.txt\n"
        "  $ wayfrel convert --format kml points.txt\n"
        "  <Placemark><name>4+01</name>\n");
    // The first three --format names must stay gpx, kml, csv in that order: their index in this
    // list is cast to Format and into the batch suffix table. Zones are off, so --zone-width and
    // --zone-prefix are not offered here.
    const ConversionOptions options(
        command,
        {.datums = {Datum::kBeijing1954, Datum::kXian1980, Datum::kCgcs2000, Datum::kWgs84},
         .zones = false,
         .heightHelp = "Mean height H of the points, metres (default %1).",
         .formatHelp =
             "What to write: gpx (default, the GPX 1.1 file), kml (KML 2.2: one placemark per\n"
             "point and the route as a line), csv (name, latitude, longitude; UTF-8 with BOM),\n"
             "or through GDAL, on WGS-84 (EPSG:4326) with the route as a line: shp (Shapefile,\n"
             "a second file set <name>_line for the route), dxf, xlsx, gpkg, geojson, kmz (the\n"
             "KML above zipped).",
         .formats = {"gpx", "kml", "csv", "shp", "dxf", "xlsx", "gpkg", "geojson", "kmz"},
         .outputHelp = "Write the file to <file> (replaced only when complete) instead of stdout.",
         .encoding = true,
         .gpxKind = true,
         .sheetHelp = "The sheet of an .xlsx or .ods input to read (default: the first).",
         .viaHelp = QString::fromUtf8(kViaHelp) +
                    " Here one from wgs84 to a plane system, used backwards: the list is on its "
                    "(local) grid, name,X,Y[,H] or CASS; h = H + ζ(x,y) with a height fit; a point "
                    "without H takes -h; --system, --lo and the shift are then not used."});
    // --input-format is declared by this command alone, beside the shared options, and defaults to
    // list; its value is checked only after parsing.
    const QCommandLineOption inputFormatOption(
        "input-format",
        "Layout of the input: list (default: name,X,Y with any separators) or cass (a CASS\n"
        "coordinate file: name,code,Y,X,H, as `wayfrel to-plane --format cass` writes).",
        "layout", "list");
    parser.addOption(inputFormatOption);
    parser.addPositionalArgument(
        "FILE",
        "The point list, or an .xlsx/.ods/.csv sheet (columns by heading); stdin when absent\n"
        "or \"-\". Several files or folders: a batch into the folder -o names.",
        "[FILE…]");

    int status = 0;
    // Help, version and wrong options end the command here, with the exit status parse() set.
    std::optional<ConversionSettings> settings = options.parse(status);
    if (!settings) {
        return status;
    }
    // No `backwards` pointer is passed, so a --via only the other way round is not taken.
    if (!options.readTransformation(*settings, status)) {
        return status;
    }
    // A transformation RunsFromGps refuses is an error before any input is read; the --via help
    // says the accepted ones run from wgs84 to a plane system and are used backwards.
    if (settings->transformation && !RunsFromGps(*settings->transformation)) {
        command.error(QString("转换“%1”不是从 wgs84 到平面坐标系的转换，convert 不能使用"
                              "（请用 wayfrel transform）")
                          .arg(QString::fromStdString(settings->transformation->name)));
        return kExitFailed;
    }
    // A GDAL-backed name gives gisFormat; any other name is one of the first three, e.g. --format
    // csv has index 2 and gives Format::Csv, while --format shp gives gisFormat and leaves format
    // as Gpx.
    const std::optional<GisFormat> gisFormat = GisFormatNamed(options.formatName().toStdString());
    // Unused for the GDAL-backed formats, which are written before it is looked at.
    const Format format = gisFormat ? Format::Gpx : static_cast<Format>(options.format());
    const NameEncoding encoding = options.encoding();
    const QString layout = parser.value(inputFormatOption);
    // An unknown layout is a usage error, reported after parse() has already accepted the rest of
    // the line.
    if (layout != "list" && layout != "cass") {
        return command.usageError(
            QString("未知的输入格式 --input-format “%1”（应为 list 或 cass）").arg(layout));
    }
    const std::optional<std::string> sheetName = options.sheet();
    const bool modernGpx = options.modernGpx();
    // One file, alone or in a batch (on a worker thread: it reads only what
    // is settled above).
    const auto convertFile = [&](const QByteArray& inputPath, const QByteArray& outputPath,
                                 const QString& outputName, FileCount& count) -> int {
        // Empty paths stand for stdin and stdout.
        const bool fromStdin = inputPath.isEmpty();
        const bool toStdout = outputPath.isEmpty();
        std::string listText;
        const std::string pathText = inputPath.toStdString();
        // On wgs84 the sheet reader looks for latitude and longitude headings instead of X and Y.
        const bool geographic = settings->datum == Datum::kWgs84;
        std::optional<Sheet> sheet;
        // The suffix is compared lowercased, so points.CSV counts as a CSV file.
        const bool csv = QFileInfo(QString::fromLocal8Bit(inputPath)).suffix().toLower() == "csv";
        // Stdin and a .csv read with --input-format cass never go to the sheet reader; they are
        // read as list text below.
        if (!fromStdin && !(csv && layout == "cass") && IsSheetFile(pathText)) {
            auto read = ReadSheetFile(inputPath, sheetName);
            const auto* message = std::get_if<QString>(&read);
            // A sheet file that cannot be read ends this file, except a .csv, which falls through
            // to the list reader.
            if (message && !csv) {
                command.error(*message);
                return kExitFailed;
            }
            // A CSV file without a heading the sheet reader knows (or that GDAL
            // cannot split) is a point list as it has always been: any separators,
            // a heading of other words; the list reader names its faults.
            if (!message && (!csv || StartsWithHeading(std::get<Sheet>(read).rows, geographic))) {
                sheet = std::get<Sheet>(std::move(read));
            }
        }
        // A sheet's points go to the run as they are read: columns found by
        // their headings (点名, X, Y or 纬度, 经度 …), or in list order; each value
        // checked with its sheet, row and column named.
        std::optional<std::vector<SourcePoint>> sheetPoints;
        if (sheet) {
            // The sheet's name is passed so each faulty value can be reported with its sheet, row
            // and column.
            auto rows = ReadSheetPoints(sheet->rows, sheet->name, geographic);
            if (const auto* message = std::get_if<std::string>(&rows)) {
                command.error(QString::fromStdString(*message));
                return kExitFailed;
            }
            sheetPoints = std::get<std::vector<SheetPoint>>(std::move(rows));
        } else {
            QString readError;
            // ReadListFile gives nothing on failure and sets readError to the message.
            const std::optional<QString> read = ReadListFile(inputPath, &readError);
            if (!read) {
                command.error(readError);
                return kExitFailed;
            }
            listText = read->toStdString();
        }

        std::optional<GpsRunThrough> via;
        if (settings->transformation) {
            // H is read here because the run through a transformation takes it as a number; a text
            // that is not one ends this file with the text quoted.
            const std::optional<double> height = ReadNumberField(settings->h);
            if (!height) {
                command.error(
                    QString("参数H不是数字：“%1”").arg(QString::fromStdString(settings->h)));
                return kExitFailed;
            }
            // Sheet points, when there are any, take the place of the list text.
            auto run = sheetPoints
                           ? GenerateGpxThrough(*sheetPoints, *settings->transformation, *height)
                           : GenerateGpxThrough(listText, *settings->transformation, *height);
            if (const auto* message = std::get_if<std::string>(&run)) {
                command.error(QString::fromStdString(*message));
                return kExitFailed;
            }
            via = std::move(std::get<GpsRunThrough>(run));
            // Warnings are printed but do not stop the file.
            for (const std::string& warning : via->warnings) {
                command.error(QString::fromStdString(warning));
            }
        }
        // The input is built on the --via path too: the modern GPX description and the default
        // height read input.h below.
        GenerateGpxInput input = GenerateGpxInputFor(std::move(listText), *settings);
        input.points = std::move(sheetPoints);
        // Only a plain list without --via is turned from CASS into a list text; a sheet's points
        // and the run through a transformation skip this step.
        if (via || input.points) {
            // The run is done, or a sheet's columns are chosen by its headings.
        } else if (layout == "cass") {
            auto cass = CassToPointList(input.listText);
            if (const auto* error = std::get_if<CassListError>(&cass)) {
                command.error(QString::fromStdString(error->message));
                return kExitFailed;
            }
            input.listText = std::move(std::get<std::string>(cass));
        }

        // Through --via the run is already done and its output is reused; otherwise GenerateGpx
        // runs on the input now.
        const GenerateGpxResult result =
            via ? GenerateGpxResult(std::move(via->output)) : GenerateGpx(input);
        if (const auto* stop = std::get_if<GenerateGpxStop>(&result)) {
            // The user looks at the input file, so its line numbers are named.
            command.error(QString::fromStdString(StopMessage(*stop, stop->inputLine)));
            return kExitFailed;
        }
        const GenerateGpxOutput& output = std::get<GenerateGpxOutput>(result);
        // The point count is what a batch reports for this file.
        count.points = output.points.size();
        // Each point's own height where its line has one, H for the others (H
        // was read by the run, so it is a number here); through a height fit the
        // run's own heights.
        const auto heights = [&] {
            return via ? via->heights : OwnHeights(output, ReadNumberField(input.h).value_or(0.0));
        };
        if (gisFormat) {
            std::vector<GisFile> gisFiles;
            // Building the GIS files may throw; the exception ends this file as a failure with its
            // message instead of escaping the batch.
            try {
                gisFiles = RunAsGis(output, heights(), *gisFormat, encoding);
            } catch (const std::exception& error) {
                command.error(QString::fromUtf8(error.what()));
                return kExitFailed;
            }
            // An empty path sends the GIS output to stdout.
            return WriteGisFilesOut(command, gisFiles, *gisFormat,
                                    toStdout ? QByteArray() : outputPath);
        }
        // KML and CSV are built from the run's output and written directly, without the GPX
        // pieces.
        if (format != Format::Gpx) {
            const std::string bytes =
                format == Format::Kml ? KmlDocument(output) : CsvDocument(output);
            return WriteOutput(command, bytes, outputPath, outputName);
        }
        std::string modern;
        if (modernGpx) {
            // Through --via the description names the transformation and its target system towards
            // wgs84; otherwise RunDescription describes the input's settings.
            const std::string description =
                via ? "Wayfrel: " + settings->transformation->name + " (" +
                          PrintSystemSpelling(settings->transformation->target) + " -> wgs84)"
                    : RunDescription(input);
            // WAYFREL_VERSION is joined to the literal at compile time, so it must expand to a
            // string literal.
            const std::string creator = "Wayfrel " WAYFREL_VERSION;
            // The time is the current UTC time in ISO format, so two runs on the same input can
            // differ here.
            const std::string time =
                QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
            const std::vector<double> own = heights();
            modern = ModernGpxDocument(
                output, {creator, time, description, ReadNumberField(input.h).value_or(0.0), own});
        }
        // Without --gpx modern the run's own GPX document is written.
        const std::string& document = modernGpx ? modern : output.document;
        return WriteOutput(command, GpxFilePieces(document), outputPath, outputName);
    };

    // IsBatch decides from the positional arguments whether this is a batch; a batch writes every
    // file into the folder -o names.
    if (const QStringList inputs = parser.positionalArguments(); IsBatch(command, inputs)) {
        // Indexed by Format, so its order must match the enum and the first three --format names.
        static constexpr const char* kSuffixes[] = {".gpx", ".kml", ".csv"};
        const std::string_view gis = gisFormat ? ExtensionOf(*gisFormat) : std::string_view();
        const QString suffix =
            gisFormat ? QString::fromUtf8(gis.data(), static_cast<qsizetype>(gis.size()))
                      : QString(kSuffixes[static_cast<int>(format)]);
        // Each batch job gets its output path from RunBatch; the decoded path serves as the name
        // convertFile reports.
        return RunBatch(command, inputs, options.output(),
                        CommandFileJob([&](const QByteArray& input, const QByteArray& output,
                                           FileCount& count) {
                            return convertFile(input, output, QFile::decodeName(output), count);
                        }),
                        2, suffix);
    }
    // A single input and output are resolved by command.files; nothing means the command ends with
    // `status`.
    const std::optional<CommandFiles> files = command.files(options.output(), status);
    if (!files) {
        return status;
    }
    // The count is filled but not reported for a single file.
    FileCount count;
    return convertFile(files->input, files->output, files->outputName, count);
}

}  // namespace wayfrel
