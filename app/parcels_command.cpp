// wayfrel parcels make|export: a submission file (坐标报盘) written from a
// point list, and a submission file written as GPX, GIS polygons or DXF.
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <variant>

#include "command_line.h"
#include "commands.h"
#include "formats/gdal_parcels.h"
#include "formats/gdal_points.h"
#include "formats/parcel_gpx.h"
#include "formats/parcel_make.h"
#include "geodesy/arithmetic_error.h"
#include "io/atomic_writer.h"
#include "io/gis_output.h"
#include "io/list_file.h"
#include "io/parcel_files.h"
#include "io/parcel_text.h"
#include "io/saved_store.h"
#include "run/parcel_run.h"
#include "text/parcel_blocks.h"
#include "text/system_point_list.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

// Decodes UTF-8 text from the library layers into a QString; the size is passed explicitly, so no
// terminating zero is needed.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Printed by RunParcels for --help or an unknown or missing subcommand.
constexpr char kUsage[] =
    "Usage: wayfrel parcels make --system SYSTEM [options] -o FILE LIST\n"
    "       wayfrel parcels export [--format gpx|shp|gpkg|geojson|dxf] [-o FILE] FILE\n";

// A system spelling or saved name; none with the message given.
std::optional<CoordinateSystem> SystemNamed(const CommandLine& command, const QString& text) {
    // ResolveSystem reports a bad spelling or unknown saved name by throwing. Its message becomes
    // a usage error, and callers return kExitUsage when this gives nullopt.
    try {
        return ResolveSystem(text.toStdString());
    } catch (const std::exception& e) {
        command.usageError(Text(e.what()));
        return std::nullopt;
    }
}

// Collects parcels from a GIS layer or a point list, checks the system and layout options, and
// writes one submission file or, with --split, one file per parcel.
int Make(int argc, char** argv) {
    CommandLine command("parcels make", argc, argv);
    QCommandLineParser& parser = command.parser();
    parser.setApplicationDescription(
        "Writes a land-submission coordinate file (坐标报盘) from a point list: one\n"
        "parcel per block of lines, blocks separated by a blank line; or from GIS\n"
        "polygons (.shp, .gpkg, .geojson): one parcel per polygon, holes as rings 2, 3, …,\n"
        "corners J1, J2, …, fields named 地块编号/DKBH, 地块名称/DKMC, 图幅号/TFH,\n"
        "地块用途/DKYT, 地类编码/DLBM as the parcel line's; the system the layer's\n"
        "(--system for a layer without one or in longitude and latitude).");
    command.setEpilogue(QString::fromUtf8(
        "A block: an optional first line \"@编号,名称\" (else the parcels are numbered D1,\n"
        "D2, …), then the corners of its outer boundary in order, one per line:\n"
        "name,X,Y (separators as in every point list; a last line repeating the first\n"
        "corner is dropped). Y with or without the zone number. Holes are not taken\n"
        "from a list.\n"
        "\n"
        "The file: the header for the system (坐标系, 几度分带, 带号), each parcel's\n"
        "line with its point count and its plane area in 公顷 (4 decimals), the corners\n"
        "to the millimetre, CR LF line ends.\n"
        "\n"
        "Exit status: 0 written, 1 not written (the message names the line), 2 wrong\n"
        "usage.\n"
        "\n"
        "Example:\n"
        "  corners.txt:\n"
        "    @D01,某某地块\n"
        "    J1,3500000,38450000\n"
        "    J2,3500000,38450035\n"
        "    J3,3499964.74,38450035\n"
        "    J4,3499964.74,38450000\n"
        "  $ wayfrel parcels make --system cgcs2000:zone3=38 -o parcels.txt corners.txt\n"));
    const QCommandLineOption systemOption(
        "system", "The system: a standard 3° or 6° zone, e.g. cgcs2000:zone3=38 or xa80:zone6=19.",
        "system");
    const QCommandLineOption fieldsOption(
        "fields", "Fields on a parcel line: 9 (default), 12 or 13.", "n", "9");
    const QCommandLineOption prefixOption(
        "prefix", "yes (default): the zone number in front of Y; no: without it.", "yes|no", "yes");
    const QCommandLineOption closingOption(
        "closing", "yes (default): each ring repeats its first corner; no: it does not.", "yes|no",
        "yes");
    const QCommandLineOption splitOption("split",
                                         "One file per parcel, <编号>.txt in the folder -o names.");
    const QCommandLineOption encodingOption("encoding", "utf-8 (default) or gbk.", "name", "utf-8");
    const QCommandLineOption outputOption("o", "The file (with --split: the folder).", "file");
    parser.addOptions({systemOption, fieldsOption, prefixOption, closingOption, splitOption,
                       encodingOption, outputOption});
    parser.addPositionalArgument("LIST", "The point list, or a .shp, .gpkg or .geojson layer.",
                                 "LIST");
    // A non-negative status means the run ends here, for example after --help or a parse error.
    if (const int status = command.parse(); status >= 0) {
        return status;
    }
    const QStringList files = parser.positionalArguments();
    // A GIS layer is recognised only when exactly one file is given and IsGisPointFile accepts its
    // name; everything else is read as a point list.
    const bool gis = files.size() == 1 && IsGisPointFile(files.front().toStdString());
    // A list carries no system, so it needs --system; a layer may bring its own.
    if (!parser.isSet(systemOption) && !gis) {
        return command.usageError("需要 --system");
    }
    std::optional<CoordinateSystem> system;
    if (parser.isSet(systemOption)) {
        system = SystemNamed(command, parser.value(systemOption));
        if (!system) {
            return kExitUsage;
        }
    }
    // A submission header needs a projected system with a real zone width on one of the national
    // datums. A zone width of 0, a missing datum or WGS-84 are all refused.
    if (system && (!system->projection || system->projection->zoneWidth == 0 || !system->datum ||
                   *system->datum == Datum::kWgs84)) {
        return command.usageError(
            "--system 应为北京54、西安80或2000国家大地坐标系的3°或6°带（如 cgcs2000:zone3=38）");
    }
    ParcelLayout layout;
    // toInt gives 0 for text that is not a number, so "--fields abc" fails the check below.
    layout.fields = parser.value(fieldsOption).toInt();
    if (layout.fields != 9 && layout.fields != 12 && layout.fields != 13) {
        return command.usageError("--fields 应为 9、12 或 13");
    }
    // Both yes/no options share one check. names().front() puts "prefix" or "closing" into the
    // message.
    for (const auto& [option, flag] :
         {std::pair{&prefixOption, &layout.zoneInY}, std::pair{&closingOption, &layout.closing}}) {
        const QString value = parser.value(*option);
        if (value != "yes" && value != "no") {
            return command.usageError(QString("--%1 应为 yes 或 no").arg(option->names().front()));
        }
        *flag = value == "yes";
    }
    const std::optional<ParcelEncoding> encoding =
        ParcelEncodingNamed(parser.value(encodingOption));
    if (!encoding) {
        return command.usageError("--encoding 应为 utf-8 或 gbk");
    }
    // Checked after the option values, so a bad option is reported before a missing file or -o.
    if (files.size() != 1 || !parser.isSet(outputOption)) {
        return command.usageError("需要一个点列表文件和 -o");
    }
    // Today's date in ISO form (YYYY-MM-DD) goes into the layout for the file text.
    layout.date = QDate::currentDate().toString(Qt::ISODate).toStdString();
    std::vector<NewParcel> parcels;
    if (gis) {
        // The system may still be empty here; ReadGisParcels then relies on the layer's own.
        auto read = ReadGisParcels(command.native(files.front()).toStdString(), system);
        if (const auto* e = std::get_if<std::string>(&read)) {
            command.error(Text(*e));
            return kExitFailed;
        }
        GisParcels& layer = std::get<GisParcels>(read);
        // With --system given, the datum, zone width and zone number must all match the layer's;
        // the layer's system is used after that.
        if (system && (layer.system.datum != system->datum ||
                       layer.system.projection->zoneWidth != system->projection->zoneWidth ||
                       layer.system.projection->zoneNumber != system->projection->zoneNumber)) {
            command.error("--system 与图层的坐标系不符");
            return kExitFailed;
        }
        system = layer.system;
        parcels = std::move(layer.parcels);
    }
    // By now `system` is set, either from --system or from the layer. The zone prefix choice comes
    // from --prefix.
    const ParcelSystem parcelSystem{*system->datum, system->projection->zoneWidth,
                                    system->projection->zoneNumber, layout.zoneInY};

    QString error;
    // A GIS layer reads no list. The empty text and the empty block vector below make the loop add
    // nothing, so `parcels` holds only the layer's.
    const std::optional<QString> list = gis ? std::optional<QString>(QString())
                                            : ReadListFile(command.native(files.front()), &error);
    if (!list) {
        command.error(error);
        return kExitFailed;
    }
    const auto read = gis ? decltype(ReadParcelBlocks("", 0))(std::vector<ParcelBlock>())
                          : ReadParcelBlocks(list->toStdString(), parcelSystem.zone);
    if (const auto* e = std::get_if<ParcelBlocksError>(&read)) {
        command.error(Text(e->message));
        return kExitFailed;
    }
    for (const ParcelBlock& block : std::get<std::vector<ParcelBlock>>(read)) {
        // Each block becomes one parcel with a single ring, its outer boundary, because a list
        // gives no holes. Its corners are copied in list order.
        NewParcel& parcel = parcels.emplace_back(NewParcel{block.id, block.name, {{}}, {}});
        for (const SystemListPoint& corner : block.corners) {
            parcel.rings.front().push_back({corner.name, corner.point.x, corner.point.y});
        }
    }
    // Encodes the file text for `some` parcels in the chosen encoding and writes it through the
    // atomic writer, reporting the writer's message on failure.
    const auto write = [&](const QByteArray& path, const std::vector<NewParcel>& some) {
        const std::optional<QByteArray> bytes =
            EncodeParcelText(MakeParcelFileText(parcelSystem, some, layout), *encoding);
        const std::string_view view(bytes->constData(), static_cast<std::size_t>(bytes->size()));
        QString writeError;
        if (!WriteFileAtomically(path, std::span(&view, 1), &writeError)) {
            command.error(writeError);
            return false;
        }
        return true;
    };
    const QByteArray output = command.native(parser.value(outputOption));
    // Without --split, -o is the file and every parcel goes into it.
    if (!parser.isSet(splitOption)) {
        return write(output, parcels) ? kExitDone : kExitFailed;
    }
    // mkpath creates the folder and any missing parents; a folder that already exists counts as
    // success.
    if (!QDir().mkpath(QFile::decodeName(output))) {
        command.error(QString("无法建立文件夹“%1”").arg(parser.value(outputOption)));
        return kExitFailed;
    }
    for (const NewParcel& parcel : parcels) {
        // Each parcel is written to <id>.txt inside the folder. The loop stops at the first failed
        // write, and files written before it stay in place.
        if (!write(output + "/" + QFile::encodeName(Text(parcel.id) + ".txt"), {parcel})) {
            return kExitFailed;
        }
    }
    return kExitDone;
}

// Loads a submission file, takes its system from the header or from --from, and writes GPX on
// WGS-84, GIS polygons or DXF.
int Export(int argc, char** argv) {
    CommandLine command("parcels export", argc, argv);
    QCommandLineParser& parser = command.parser();
    parser.setApplicationDescription(
        "Writes the parcels of a land-submission coordinate file (坐标报盘) as GPX (each\n"
        "corner a waypoint named <编号>-<点号>, each ring a route back to its first\n"
        "corner), GIS polygons (Shapefile, GeoPackage, GeoJSON; holes as holes, the\n"
        "parcel line's fields as attributes) or DXF (closed polylines, 点号 as text).");
    command.setEpilogue(QString::fromUtf8(
        "The system comes from the file's header; GPX goes to WGS-84 with the datum's\n"
        "starting shift, or the one --from gives (e.g. xa80:zone3=38,dx=…,dy=…,dz=…;\n"
        "its datum and meridian must be the header's). GIS files carry the system\n"
        "(its EPSG code where it has one); GeoJSON is on WGS-84.\n"
        "\n"
        "Exit status: 0 written, 1 not written, 2 wrong usage.\n"
        "\n"
        "Example:\n"
        "  $ wayfrel parcels export --format gpx -o corners.gpx parcels.txt\n"
        "  $ wayfrel parcels export --format gpkg -o parcels.gpkg parcels.txt\n"));
    const QCommandLineOption formatOption("format", "gpx (default), shp, gpkg, geojson or dxf.",
                                          "format", "gpx");
    const QCommandLineOption fromOption("from", "The file's system with its shift to WGS-84.",
                                        "system");
    const QCommandLineOption encodingOption(
        "encoding", "Names in a Shapefile: utf-8 (default) or gbk.", "name", "utf-8");
    const QCommandLineOption outputOption("o", "Write to <file> (GPX: stdout when absent).",
                                          "file");
    parser.addOptions({formatOption, fromOption, encodingOption, outputOption});
    parser.addPositionalArgument("FILE", "The submission file.", "FILE");
    if (const int status = command.parse(); status >= 0) {
        return status;
    }
    const QString format = parser.value(formatOption);
    const std::optional<GisFormat> gis = GisFormatNamed(format.toStdString());
    // Besides "gpx", only names GisFormatNamed knows are accepted, and its xlsx and kmz formats
    // are refused here.
    if (format != "gpx" && (!gis || *gis == GisFormat::kXlsx || *gis == GisFormat::kKmz)) {
        return command.usageError(
            QString("未知的格式 --format “%1”（应为 gpx、shp、gpkg、geojson 或 dxf）").arg(format));
    }
    // The encoding only matters for Shapefile names, but it is checked for every format.
    const std::optional<NameEncoding> names = NameEncodingNamed(parser.value(encodingOption));
    if (!names) {
        return command.usageError("--encoding 应为 utf-8 或 gbk");
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        return command.usageError("需要一个报盘文件");
    }
    // Every non-GPX format needs a named output; GPX may go to standard output.
    if (gis && !parser.isSet(outputOption)) {
        return command.usageError("GIS 和 DXF 文件须用 -o 指定");
    }
    auto loaded = LoadParcelFile(command.native(files.front()));
    if (auto* error = std::get_if<QString>(&loaded)) {
        for (const QString& line : error->split('\n')) {
            command.error(line);
        }
        return kExitFailed;
    }
    // Past the error check, the variant holds the loaded file.
    const ParcelFile& file = std::get<LoadedParcelFile>(loaded).file;
    CoordinateSystem system = SystemOfParcelFile(file);
    if (parser.isSet(fromOption)) {
        const std::optional<CoordinateSystem> from = SystemNamed(command, parser.value(fromOption));
        if (!from) {
            return kExitUsage;
        }
        // --from may only add the shift to WGS-84. It must be projected and share the header's
        // datum and central meridian, which may differ by at most 1e-9.
        if (!from->projection || from->datum != system.datum ||
            std::abs(from->projection->centralMeridian - system.projection->centralMeridian) >
                1e-9) {
            command.error("--from 与文件头的坐标系不符");
            return kExitFailed;
        }
        // The header's zone prefix is kept because the file's eastings carry it; --from replaces
        // everything else, including the shift.
        const int prefix = system.projection->zonePrefix;
        system = *from;
        system.projection->zonePrefix = prefix;
    }
    const QByteArray output =
        parser.isSet(outputOption) ? command.native(parser.value(outputOption)) : QByteArray();
    try {
        if (!gis) {
            const std::string gpx = ParcelGpx(ParcelRingsOnWgs84(file, system));
            // "-" as the output name means standard output, the same as no -o.
            return WriteOutput(command, gpx, output == "-" ? QByteArray() : output,
                               parser.value(outputOption));
        }
        // The eastings carry the zone number: so does the false easting written.
        if (system.projection->zonePrefix != 0) {
            // For example, with a 500 km false easting and zone prefix 38, the false easting
            // becomes 38 500 000 m, matching eastings such as 38450000.
            system.projection->falseEasting += system.projection->zonePrefix * 1e6;
        }
        QString error;
        if (!WriteGisFilesAt(output, *gis, WriteParcelGisFiles(file, system, *gis, *names),
                             &error)) {
            command.error(error);
            return kExitFailed;
        }
    } catch (const ArithmeticError&) {
        command.error("界址点不在坐标系的有效范围内");
        return kExitFailed;
    } catch (const std::exception& e) {
        command.error(Text(e.what()));
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace

// argv[1] picks the subcommand; each receives argv shifted by one, so its own name is argv[0].
int RunParcels(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "make") == 0) {
        return Make(argc - 1, argv + 1);
    }
    if (argc >= 2 && std::strcmp(argv[1], "export") == 0) {
        return Export(argc - 1, argv + 1);
    }
    // Only --help counts as a request: the usage goes to stdout with exit 0. No subcommand or an
    // unknown one prints it to stderr with kExitUsage.
    std::fputs(kUsage, argc >= 2 && std::strcmp(argv[1], "--help") == 0 ? stdout : stderr);
    return argc >= 2 && std::strcmp(argv[1], "--help") == 0 ? kExitDone : kExitUsage;
}

}  // namespace wayfrel
