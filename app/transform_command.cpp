// wayfrel transform: points from any coordinate system to any other (zone
// change, datum change, user systems), through WGS-84 or a saved
// transformation.
#include <QCommandLineOption>
#include <QFile>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "batch_run.h"
#include "command_line.h"
#include "commands.h"
#include "conversion_options.h"
#include "formats/system_rows.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/geoid_grid.h"
#include "geodesy/transformation.h"
#include "io/atomic_writer.h"
#include "io/gis_output.h"
#include "io/list_file.h"
#include "io/parcel_files.h"
#include "io/text_decoding.h"
#include "parcel_transform.h"
#include "run/system_transform_run.h"
#include "run/transformation_run.h"
#include "text/system_point_list.h"
#include "text/system_spelling.h"
#include "transform_files.h"

namespace wayfrel {
namespace {

// Converts with an explicit length, so the view need not end in a null and the whole range of
// bytes is taken as UTF-8.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Parses and checks every option once, settles the transformation, its direction and the output
// form, then hands each input to transformFile: one file directly, or several through RunBatch.
// Returns 0 on success, kExitFailed when a file is not converted, or the status that parse,
// readTransformation, files or usageError produced.
int RunTransform(int argc, char** argv) {
    CommandLine command("transform", argc, argv);
    QCommandLineParser& parser = command.parser();
    parser.setApplicationDescription(
        "Converts points from one coordinate system to another: zone change (换带)\n"
        "between 3° and 6° zones or any two meridians on one datum, datum change (for\n"
        "example Beijing-1954 to CGCS2000), user systems with their own meridian,\n"
        "scale, constants and projection height, plane or geographic.");
    command.setEpilogue(
        QString::fromUtf8(kSystemSpellingNote) +
        QString::fromUtf8(
            "\n"
            "Between two systems of one datum (same ellipsoid and shift) no shift enters.\n"
            "Otherwise the source goes to WGS-84 with its shift and comes back with the\n"
            "target's, or, with --via, takes the transformation solved from common points\n"
            "(wayfrel solve --points … --from … --to … --save NAME): a shift, and after the\n"
            "target's projection four parameters to a local grid and a height fit\n"
            "H = h - ζ(x,y). H is the ellipsoidal height on each side's own datum: the\n"
            "earth-centred point goes through the shift (as PROJ's cs2cs carries it), so\n"
            "between datums H changes by about the shift along the vertical; within one\n"
            "datum (a zone change) it stays as it is. A point\n"
            "farther outside the common points' hull than a tenth of their extent (at\n"
            "least 50 m) is named on stderr; it is converted all the same. --via alone\n"
            "takes the transformation's own two systems; with --from/--to given the other\n"
            "way round it is applied backwards (a local grid back to GPS).\n"
            "\n"
            "Input: plane systems name,X,Y[,H] or CASS name,,Y,X[,H]; geographic systems\n"
            "name,B,L[,H] (decimal degrees or d°m′s″); separators as in every point list,\n"
            "a heading line allowed; or a sheet (.xlsx, .ods, or .csv with a heading row:\n"
            "点名, X, Y, H or 点名, 纬度, 经度, 高程 in any order; --sheet picks the sheet).\n"
            "Output in the target's form: plane name,X,Y,H (three decimals), geographic\n"
            "name,B,L,H (nine decimals of degrees); --format cass (plane only) or csv; UTF-8,\n"
            "CR LF line ends. Or through GDAL with the target system attached and the\n"
            "shift used as TOWGS84 (as `wayfrel to-plane --help` tells): shp, dxf, xlsx,\n"
            "gpkg, geojson, kmz; with --via, dxf and xlsx always, the others where the\n"
            "target is a real system (not a four-parameter local grid).\n") +
        QString::fromUtf8(
            "\n"
            "A land-submission coordinate file (坐标报盘, first line [属性描述]) is written as\n"
            "the same file on the target system: 坐标系, 几度分带 and 带号 rewritten, each\n"
            "point's X and Y with the decimals it had, each 地块面积 recomputed, every other\n"
            "byte kept; in its own encoding (UTF-8 or GBK) unless --encoding utf-8|gbk.\n"
            "--from must be the header's system (its shift may differ); --to a standard\n"
            "3° or 6° zone. Y carries the zone number when the input's did.\n"
            "\n"
            "Several files or folders (the files directly inside): -o names a folder\n"
            "(made when missing), each output keeps its input's name and never replaces an\n"
            "input; a file that fails is named and the rest go on; one line per file\n"
            "(points, parcels, or the reason) and a summary on stdout, a progress bar on\n"
            "a terminal; two files at a time. Exit status 1 when any file failed.\n") +
        kPackedAngleNote +
        "Exit status: 0 converted, 1 not converted (the message names the line or the\n"
        "system), 2 wrong usage.\n"
        "\n"
        "The examples: a zone change of one Beijing-1954 point from 3° zone 38 to 6°\n"
        "zone 20; the same point to CGCS2000 with a Beijing-1954 shift to WGS-84 given\n"
        "in the system (with common points: solve --points common.txt --from\n"
        "bj54:zone3=38 --to cgcs2000:zone3=38 --model 7 --save bj54-2000, then\n"
        "transform … --via bj54-2000); a land-submission file from Xi'an-1980 to CGCS2000\n"
        "(the datum's own shift); both files at once into the folder out.\n"
        "\n"
        "Example:\n"
        "  old.txt:\n"
        "    P1,3500000,38450000,50\n"
        "  $ wayfrel transform --from bj54:zone3=38 --to bj54:zone6=20 old.txt\n"
        "  P1,3505285.410,20165260.102,50.000\n"
        "  $ wayfrel transform --from bj54:zone3=38,dx=15.8,dy=-154.4,dz=-82.3 --to "
        "cgcs2000:zone3=38 old.txt\n"
        "  P1,3499947.496,38450047.896,-10.364\n"
        "  parcels.txt:\n"
        "    [属性描述]\n"
        "    坐标系=1980西安坐标系\n"
        "    几度分带=3\n"
        "    带号=38\n"
        "    [地块坐标]\n"
        "    4,0.1234,D01,某某地块,面,,,,@\n"
        "    J1,1,3500000.000,38450000.000\n"
        "    J2,1,3500000.000,38450035.000\n"
        "    J3,1,3499964.740,38450035.000\n"
        "    J4,1,3499964.740,38450000.000\n"
        "    J1,1,3500000.000,38450000.000\n"
        "  $ wayfrel transform --from xa80:zone3=38 --to cgcs2000:zone3=38 parcels.txt\n"
        "  坐标系=2000国家大地坐标系\n"
        "  J1,1,3500008.883,38450049.396\n"
        "  $ wayfrel transform --from xa80:zone3=38 --to cgcs2000:zone3=38 -o out parcels.txt "
        "old.txt\n"
        "  parcels.txt：1块地，5个界址点\n"
        "  old.txt：1个点\n"
        "  共2个文件：成功2个，失败0个\n");
    // The format names match to-plane's list: GisFormatNamed below splits off the GDAL ones, so
    // the first three are the only text forms.
    const ConversionOptions options(
        command,
        {.formatHelp = "list (default), cass (name,,Y,X,H; plane targets), csv, or through GDAL: "
                       "shp, dxf,\nxlsx, gpkg, geojson, kmz.",
         .formats = {"list", "cass", "csv", "shp", "dxf", "xlsx", "gpkg", "geojson", "kmz"},
         .outputHelp = "Write to <file> (replaced only when complete) instead of stdout.",
         .encoding = true,
         .sheetHelp = "The sheet of an .xlsx or .ods input, or the layer of a GeoPackage, to "
                      "read\n(default: the first).",
         .conversion = false,
         .systems = true,
         .viaHelp = QString::fromUtf8(kViaHelp) +
                    " With --from/--to it must be between exactly those systems."});
    parser.addPositionalArgument(
        "FILE",
        "Point list, submission file (坐标报盘), sheet (.xlsx/.ods/.csv), or GIS layer\n"
        "(.shp/.gpkg/.geojson, with --from wgs84); stdin when absent or \"-\". Several\n"
        "files or folders: a batch into the folder -o names.",
        "[FILE…]");
    // Filled with the exit code by whichever parsing step fails, and returned as it stands.
    int status = 0;
    std::optional<ConversionSettings> settings = options.parse(status);
    if (!settings) {
        return status;
    }

    // --via alone names its own two systems.
    if (!options.hasBothSystems() && (options.hasSystems() || !options.hasVia())) {
        // Accepted are both --from and --to, or --via with neither system; for example --from
        // alone fails on hasBothSystems and passes hasSystems, so it is refused, while --via alone
        // passes because hasSystems is false and hasVia true.
        return command.usageError("需要 --from 和 --to");
    }
    // For a GDAL format the text format is pinned to kList, so the cass and name checks below
    // never fire for GIS output.
    const std::optional<GisFormat> gisFormat = GisFormatNamed(options.formatName().toStdString());
    // list, cass and csv are the first three names, in PlaneFormat's order.
    const PlaneFormat format =
        gisFormat ? PlaneFormat::kList : static_cast<PlaneFormat>(options.format());
    // Only the GIS writer uses this; submission files take parcelEncoding instead, which stays
    // empty when --encoding is not given so that they keep their own.
    const NameEncoding encoding = options.encoding();
    // readTransformation sets this when the transformation is to run from its target back to its
    // source; every later choice of side (input system, output form, GIS system, parcel refusal)
    // follows it.
    bool backwards = false;
    if (!options.readTransformation(*settings, status, &backwards)) {
        return status;
    }
    // Taken by reference from settings, which lives until RunTransform returns and so outlasts
    // every call of the lambda that captures it.
    const Transformation& transformation = *settings->transformation;
    // Submission files (坐标报盘) keep their encoding unless told.
    const std::optional<ParcelEncoding> parcelEncoding =
        parser.isSet("encoding") ? ParcelEncodingNamed(parser.value("encoding")) : std::nullopt;
    // Only forwards is refused: backwards the output lands on the source system, which is a real
    // one even when the target is a local grid.
    if (gisFormat && CarriesCoordinateSystem(*gisFormat) && !backwards &&
        transformation.local.plane) {
        // A local grid has no coordinate system a GIS reader knows: the
        // target's would place every point wrongly.
        return command.usageError(
            QString("转换“%1”含四参数，结果在本地坐标系中，没有可写入GIS文件的坐标系："
                    "--format 请用 list、cass、csv、dxf 或 xlsx")
                .arg(Text(transformation.name)));
    }
    // Backwards, the input is on the target's (local) grid and goes out in
    // the source's form.
    const bool outGeographic =
        backwards ? transformation.source.IsGeographic() : transformation.target.IsGeographic();
    // The side tested is the output side, so backwards a geographic source refuses cass as well.
    if (outGeographic && format == PlaneFormat::kCass) {
        return command.usageError("CASS 格式只用于平面坐标（--to 是经纬度坐标系）");
    }
    // Names the sheet of a spreadsheet or the layer of a GeoPackage, or is empty for the first
    // one.
    const std::optional<std::string> sheet = options.sheet();
    // One file, alone or in a batch (on a worker thread: it reads only what
    // is settled above).
    const auto transformFile = [&](const QByteArray& inputPath, const QByteArray& outputPath,
                                   const QString& outputName, FileCount& count) -> int {
        // A submission file is rewritten whole on the target system by TransformParcelCommand, so
        // it takes neither the backwards direction nor a GIS format; these refusals are made file
        // by file, after the input is known.
        if (IsParcelPath(inputPath)) {
            if (backwards || gisFormat) {
                return command.usageError(backwards
                                              ? "报盘文件只能正向转换（--from 为文件的坐标系）"
                                              : "报盘文件写成报盘文件：不能用 --format");
            }
            return TransformParcelCommand(command, transformation, inputPath, outputPath,
                                          outputName, parcelEncoding, &count);
        }
        // Points are read on the system they are on: the transformation's target when backwards,
        // its source otherwise.
        const std::optional<TransformInput> read = ReadTransformInput(
            command, inputPath, sheet, backwards ? transformation.target : transformation.source);
        if (!read) {
            return kExitFailed;
        }
        const std::vector<SystemListPoint>& points = read->points;
        // A prefix naming the sheet, put before messages that carry a row number so the row can be
        // found in the right sheet.
        const QString& sheetName = read->where;  // before a sheet's row numbers in messages
        // The input is checked against the transformation before any point is converted, so a
        // refused file writes nothing.
        if (const auto refusal = CheckSystemInput(points, transformation, backwards)) {
            command.error(sheetName + Text(*refusal));
            return kExitFailed;
        }

        const auto run = RunSystemTransformation(points, transformation, backwards, "--from");
        if (const auto* message = std::get_if<std::string>(&run)) {
            // A point's line is the sheet's row; a chain that cannot be built is no row's.
            command.error((message->starts_with("第") ? sheetName : QString()) + Text(*message));
            return kExitFailed;
        }
        const SystemRunOutput& converted = std::get<SystemRunOutput>(run);
        std::vector<PlaneRow> rows;
        rows.reserve(points.size());
        // converted.points is read by the same index as points, which relies on the run returning
        // one result per input point, in input order.
        for (std::size_t i = 0; i < points.size(); ++i) {
            const SystemPoint& out = converted.points[i];
            rows.push_back({points[i].name, out.x, out.y, out.h});
        }
        // Warnings are gathered and printed together before the output is written; none of them
        // stops the file.
        QStringList warnings;  // the height fit's hull: named, the run goes on
        for (const std::string& warning : converted.warnings) {
            warnings.push_back(Text(warning));
        }
        // CSV quotes its fields and GIS formats store names as they are, so only list and cass
        // text rewrite names, and only there is each rewritten name reported.
        if (!gisFormat && format != PlaneFormat::kCsv) {
            // The list's separators in a name become "_": said, point by point.
            for (const PlaneRow& row : rows) {
                const std::string written = ListSafeName(row.name);
                if (written != row.name) {
                    warnings.push_back(
                        QString("点“%1”的点名含分隔符（空白、逗号、分号等），写成了“%2”")
                            .arg(Text(row.name), Text(written)));
                }
            }
        }
        for (const QString& warning : warnings) {
            command.error(warning);
        }
        // The point count the batch summary prints for this file, set whether or not the write
        // below succeeds.
        count.points = rows.size();
        if (gisFormat) {
            // OutputSystemAsUsed picks the system that is attached to the GIS file from the
            // direction, so a backwards run carries the source's system.
            return WriteTransformGis(command, rows, OutputSystemAsUsed(transformation, backwards),
                                     *gisFormat, encoding, outputPath);
        }
        // Plane rows are written as name,X,Y,H with three decimals and geographic ones as
        // name,B,L,H with nine, or in the cass or csv layout; the whole text is built in memory
        // before it is written.
        const std::string output = FormatSystemRows(rows, outGeographic, format);
        return WriteOutput(command, output, outputPath, outputName);
    };

    // In a batch each file runs transformFile on a worker, two at a time; the lambda captures
    // everything above by reference, which is safe to share only because nothing above changes
    // once the batch starts.
    if (const QStringList inputs = parser.positionalArguments(); IsBatch(command, inputs)) {
        // Outputs keep their names; a GIS format its own suffix.
        const std::optional<QString> suffix =
            gisFormat ? std::optional(Text(ExtensionOf(*gisFormat))) : std::nullopt;
        // Without a suffix each output keeps its input's name, since text output stays in the
        // input's own form; a GIS format swaps in its own extension.
        return RunBatch(command, inputs, options.output(),
                        CommandFileJob([&](const QByteArray& input, const QByteArray& output,
                                           FileCount& count) {
                            return transformFile(input, output, QFile::decodeName(output), count);
                        }),
                        2, suffix);
    }
    // Resolves the single input and output, falling back to stdin and stdout when a path is absent
    // or "-".
    const std::optional<CommandFiles> files = command.files(options.output(), status);
    if (!files) {
        return status;
    }
    // Filled in but not read here: in a single run only the returned status matters.
    FileCount count;
    return transformFile(files->input, files->output, files->outputName, count);
}

}  // namespace wayfrel
