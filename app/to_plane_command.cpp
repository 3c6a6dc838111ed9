// wayfrel to-plane: GPS waypoints and tracks (a GPX file) or a WGS-84 point
// list back to Gauss-Krüger plane coordinates on a local datum.
#include <sys/stat.h>

#include <QCommandLineOption>
#include <QFile>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "batch_run.h"
#include "command_line.h"
#include "commands.h"
#include "conversion_options.h"
#include "formats/gdal_points.h"
#include "geodesy/zone.h"
#include "gis_files_out.h"
#include "io/atomic_writer.h"
#include "io/gis_output.h"
#include "io/gpx_reader.h"
#include "io/list_file.h"
#include "io/sheet_file.h"
#include "io/text_decoding.h"
#include "run/conversion_settings.h"
#include "run/layer_points.h"
#include "run/transformation_run.h"
#include "run/way_back_run.h"
#include "text/sheet_points.h"
#include "text/system_spelling.h"
#include "text/wgs84_list.h"
#include "transform_files.h"

namespace wayfrel {
namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::vector<WgsPoint>> ReadPoints(const CommandLine& command,
                                                const QByteArray& bytes) {
    std::vector<WgsPoint> points;
    if (LooksLikeGpx(bytes)) {
        try {
            for (GpxPoint& point : WithoutRepeatedRoutePoints(ReadGpx(bytes))) {
                points.push_back(
                    {std::move(point.name), point.latitude, point.longitude, point.elevation});
            }
        } catch (const GpxReadError& error) {
            command.error(QString::fromUtf8(error.what()));
            return std::nullopt;
        }
        return points;
    }
    QString decodingError;
    const std::optional<QString> text = DecodeListText(bytes, &decodingError);
    if (!text) {
        command.error(decodingError);
        return std::nullopt;
    }
    const auto list = ReadWgs84List(text->toStdString());
    if (const auto* error = std::get_if<Wgs84ListError>(&list)) {
        command.error(Text(error->message));
        return std::nullopt;
    }
    for (const Wgs84ListPoint& point : std::get<std::vector<Wgs84ListPoint>>(list)) {
        points.push_back({point.name, point.latitude, point.longitude, point.height});
    }
    return points;
}

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// The input as it is read: a regular file piece by piece (so that a large GPX
// file never sits in memory whole), anything else (standard input, a FIFO, a
// device) read whole first, as point lists always are.
class Input {
  public:
    // False with `error` set when the input cannot be read.
    bool Open(const QByteArray& nativePath, QString* error) {
        path_ = nativePath;
        struct stat status {};
        if (!nativePath.isEmpty() && nativePath != "-" &&
            ::stat(nativePath.constData(), &status) == 0 && S_ISREG(status.st_mode)) {
            file_ = std::fopen(nativePath.constData(), "rb");
        }
        if (file_ == nullptr) {
            // ReadInputFile reads what cannot be streamed, and names every failure.
            const std::optional<QByteArray> bytes = ReadInputFile(nativePath, error);
            if (!bytes) {
                return false;
            }
            whole_ = *bytes;
            head_ = whole_;
            return true;
        }
        return ReadMore(error);
    }

    // The bytes read so far and not yet handed over.
    const QByteArray& head() const { return head_; }
    bool atEnd() const { return file_ == nullptr || std::feof(file_) != 0; }

    // Appends the next piece to head(); false with `error` on a read error.
    bool ReadMore(QString* error) {
        if (atEnd()) {
            return true;
        }
        const qsizetype before = head_.size();
        head_.resize(before + static_cast<qsizetype>(kChunkBytes));
        const std::size_t got = std::fread(head_.data() + before, 1, kChunkBytes, file_);
        head_.resize(before + static_cast<qsizetype>(got));
        if (std::ferror(file_) != 0) {
            // The whole-file reader gives the failure its usual words.
            ReadInputFile(path_, error);
            if (error->isEmpty()) {
                *error = QString("读取“%1”失败").arg(QString::fromLocal8Bit(path_));
            }
            return false;
        }
        return true;
    }

    // Hands head() and then the rest of the input, piece by piece, to
    // `stream`, the rest read straight into the parser's buffer.
    bool Stream(GpxPointStream& stream, QString* error) {
        stream.Feed(head_.constData(), static_cast<std::size_t>(head_.size()));
        head_ = QByteArray();
        while (!atEnd()) {
            char* buffer = stream.Buffer(kChunkBytes);
            const std::size_t got = std::fread(buffer, 1, kChunkBytes, file_);
            if (std::ferror(file_) != 0) {
                ReadInputFile(path_, error);
                if (error->isEmpty()) {
                    *error = QString("读取“%1”失败").arg(QString::fromLocal8Bit(path_));
                }
                return false;
            }
            stream.FeedBuffer(got);
        }
        return true;
    }

    // The whole input again, for the readers that take it at once.
    std::optional<QByteArray> Whole(QString* error) const {
        if (file_ == nullptr) {
            return whole_;
        }
        return ReadInputFile(path_, error);
    }

    ~Input() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }

  private:
    QByteArray path_;
    std::FILE* file_ = nullptr;
    QByteArray whole_;
    QByteArray head_;
};

// What the input is, from its first element.
enum class InputKind { kGpx, kKml, kList };

InputKind KindOf(Input& input, QString* error, bool* failed) {
    for (;;) {
        bool endsEarly = false;
        const std::optional<std::string> name = FirstElementName(input.head(), &endsEarly);
        if (name) {
            const std::string local = name->substr(name->find(':') + 1);
            return local == "gpx"   ? InputKind::kGpx
                   : local == "kml" ? InputKind::kKml
                                    : InputKind::kList;
        }
        if (!endsEarly || input.atEnd()) {
            // Text that starts as XML and breaks before its first element is a
            // broken GPX file rather than a point list: the GPX reader names
            // the fault.
            QByteArrayView text = input.head();
            if (text.startsWith("\xEF\xBB\xBF")) {
                text = text.sliced(3);
            }
            return text.trimmed().startsWith("<?xml") ? InputKind::kGpx : InputKind::kList;
        }
        if (!input.ReadMore(error)) {
            *failed = true;
            return InputKind::kList;
        }
    }
}

// Which meridian each point went to, when they went to more than one: the
// eastings are then on different meridians, which the plain list does not show.
// Keeps the first 20 names of each meridian as the points stream by.
class ZoneNames {
  public:
    explicit ZoneNames(ZoneWidth width) : width_(width) {}
    void Add(std::string_view name, double longitude) {
        QStringList& names = names_[ZoneMeridian(longitude, width_)];
        if (names.size() < 20) {
            names << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        }
    }
    QString Note(const std::vector<double>& meridians) const {
        QString note = QString("注意：这些点分在%1个投影带，东坐标各自相对本带的中央子午线：")
                           .arg(meridians.size());
        for (const double meridian : meridians) {
            const auto found = names_.find(meridian);
            note += QString("中央子午线%1°：%2；")
                        .arg(meridian)
                        .arg(found == names_.end() ? QString() : found->second.join("、"));
        }
        return note + "请加 --zone-prefix 在Y前写出带号，以免混淆";
    }

  private:
    ZoneWidth width_;
    std::map<double, QStringList> names_;
};

// The way back's kept points through GDAL, on the system they came back on.
// Points on several meridians have no one system, so they are refused.
int WritePointsGis(const CommandLine& command, WayBackResult& result, GisFormat format,
                   NameEncoding encoding, const QByteArray& outputPath) {
    if (result.kind == WayBackSystemKind::kBuiltInPlane && result.meridians.size() != 1) {
        command.error(
            QString("点位于%1个投影带，而一个%2文件只有一个坐标系（请用 --lo 指定中央子午线）")
                .arg(result.meridians.size())
                .arg(Text(ExtensionOf(format).substr(1))));
        return kExitFailed;
    }
    std::vector<GisPoint>& points = result.points;
    std::vector<GisFile> files;
    std::string warning;
    try {
        const std::string lineName = points.front().name + " TO " + points.back().name;
        files = GisFilesOf(std::move(points), result.system, format == GisFormat::kDxf, lineName,
                           format, encoding, &warning);
    } catch (const std::exception& error) {
        command.error(QString::fromUtf8(error.what()));
        return kExitFailed;
    }
    if (!warning.empty()) {
        command.error(QString::fromStdString(warning));
    }
    return WriteGisFilesOut(command, files, format, outputPath);
}

// The way back's text as the output writer takes it, piece by piece.
class TextSource : public PieceSource {
  public:
    explicit TextSource(const RowText& text) : reader_(text.Read()) {}
    std::optional<std::string_view> Next() override { return reader_.Next(); }
    bool failed() const override { return reader_.failed(); }

  private:
    RowText::Reader reader_;
};

// Points from a spreadsheet or CSV: columns by their headings (纬度, 经度,
// 高程 …) or in list order. Nothing, with the message given, when they cannot
// be read.
std::optional<std::vector<WgsPoint>> ReadSheetInput(const CommandLine& command,
                                                    const QByteArray& path,
                                                    const std::optional<std::string>& sheetName) {
    const auto sheet = ReadSheetFile(path, sheetName);
    if (const auto* message = std::get_if<QString>(&sheet)) {
        if (QFile::decodeName(path).endsWith(".csv", Qt::CaseInsensitive)) {
            // A CSV file GDAL cannot split: the list reader names its faults.
            QString error;
            if (const std::optional<QByteArray> bytes = ReadInputFile(path, &error)) {
                return ReadPoints(command, *bytes);
            }
            command.error(error);
            return std::nullopt;
        }
        command.error(*message);
        return std::nullopt;
    }
    const Sheet& read = std::get<Sheet>(sheet);
    const auto rows = ReadSheetPoints(read.rows, read.name, true);
    if (const auto* message = std::get_if<std::string>(&rows)) {
        command.error(QString::fromStdString(*message));
        return std::nullopt;
    }
    std::vector<WgsPoint> points;
    for (const SheetPoint& point : std::get<std::vector<SheetPoint>>(rows)) {
        points.push_back({point.name, point.first, point.second, point.h});
    }
    return points;
}

// Points of a Shapefile, GeoPackage or GeoJSON layer, moved to WGS-84
// through the layer's own coordinate system, or, for a layer without one,
// through `layerSystem` (--from); without either it is refused.
std::optional<std::vector<WgsPoint>> ReadGisInput(
    const CommandLine& command, const QByteArray& path, const std::optional<std::string>& layerName,
    double assumedHeight, const std::optional<CoordinateSystem>& layerSystem) {
    bool asGiven = false;
    const auto read = ReadGisPoints(path.toStdString(), layerName, assumedHeight, &asGiven);
    if (const auto* message = std::get_if<std::string>(&read)) {
        command.error(QString::fromStdString(*message));
        return std::nullopt;
    }
    const auto& layer = std::get<std::vector<GisInputPoint>>(read);
    if (!asGiven) {
        if (layerSystem && (!layerSystem->IsGeographic() || layerSystem->datum != Datum::kWgs84)) {
            command.error(QString("GIS图层“%1”带有自己的坐标系，按它读成WGS-84；--from "
                                  "只用于没有坐标系的图层（Shapefile缺少.prj文件）")
                              .arg(QFile::decodeName(path)));
            return std::nullopt;
        }
        std::vector<WgsPoint> points;
        for (const GisInputPoint& point : layer) {
            points.push_back({point.name, point.latitude, point.longitude, point.height});
        }
        return points;
    }
    if (!layerSystem) {
        command.error(QString("GIS图层“%1”没有坐标系（Shapefile缺少.prj文件）：请用 --from "
                              "给出它的坐标系（如 --from cgcs2000:zone3=38、--from wgs84）")
                          .arg(QFile::decodeName(path)));
        return std::nullopt;
    }
    auto moved = LayerPointsOnSystem(layer, *layerSystem, assumedHeight,
                                     QFile::decodeName(path).toStdString(), "--from");
    if (const auto* message = std::get_if<std::string>(&moved)) {
        command.error(QString::fromStdString(*message));
        return std::nullopt;
    }
    return std::get<std::vector<WgsPoint>>(std::move(moved));
}

}  // namespace

int RunToPlane(int argc, char** argv) {
    CommandLine command("to-plane", argc, argv);
    QCommandLineParser& parser = command.parser();
    parser.setApplicationDescription(
        "Converts GPS points back to Gauss-Krüger plane coordinates: the waypoints,\n"
        "route points and track points of a GPX 1.0/1.1 file, or a WGS-84 point list\n"
        "(name,B,L[,H]; B and L in decimal degrees or d°m′s″).");
    command.setEpilogue(
        QString::fromUtf8(
            "Input: a GPX file (recognised by its content) or a WGS-84 list, one point per\n"
            "line, fields separated by commas, tabs, blanks or ;, a heading line allowed:\n"
            "  K1,31.625215,110.339931,2580        or   K1,31°37′30.774″,110°20′23.752″\n"
            "Or a sheet (.xlsx, .ods, .csv; columns by heading: 点名, 纬度/B, 经度/L, 高程/H,\n"
            "in any order, else in that order), or the points of a Shapefile, GeoPackage or\n"
            "GeoJSON layer (.shp, .gpkg, .geojson) taken to WGS-84 through the layer's own\n"
            "coordinate system (WGS-84 or a Beijing-1954, Xi'an-1980 or CGCS2000 one; any\n"
            "other is refused; a layer without one is read on --from); names from its\n"
            "name/点名 field, line features passed over.\n"
            "GPX points without a name are named P1, P2, … (waypoints and route points)\n"
            "and <track name>-1, … (track points). Heights: the point's own, else --h.\n"
            "Output: list \"name,X,Y\" (what `wayfrel convert` and the window read), CASS\n"
            "\"name,,Y,X,H\" or CSV, three decimals (1 mm), UTF-8, CR LF line ends.\n"
            "Several files or folders (the files directly inside): -o names a folder (made\n"
            "when missing), each output is its input's name with the format's suffix (.txt,\n"
            ".dat for cass, .csv, .shp, …) and never replaces an input; a file that fails is\n"
            "named and the rest go on; one line per file (its points, or the reason) and a\n"
            "summary on stdout, a progress bar on a terminal. Exit status 1 when any file\n"
            "failed.\n") +
        kPackedAngleNote +
        "Exit status: 0 converted, 1 not converted (the message names the point or\n"
        "line), 2 wrong usage.\n"
        "\n"
        "Example: two points to GPX and back, then in CASS form with zone numbers.\n"
        "  points.txt:\n"
        "    4+01,3500532,437330\n"
        "    4+02,3500386,437366\n"
        "  $ wayfrel convert -o points.gpx points.txt\n"
        "  $ wayfrel to-plane --system bj54 --lo 111 points.gpx\n"
        "  4+01,3500532.017,437330.021\n"
        "  $ wayfrel to-plane --zone-width 3 --zone-prefix --format cass points.gpx\n"
        "  4+01,,37437330.021,3500532.017\n");
    const ConversionOptions options(
        command,
        {.datums = {Datum::kBeijing1954, Datum::kXian1980, Datum::kCgcs2000},
         .zones = true,
         .heightHelp = "WGS-84 height of points without one, metres (default %1).",
         .formatHelp =
             "list (name,X,Y: the list the window reads, default), cass (name,,Y,X,H) or\n"
             "csv (heading name,x_north,y_east,h); or through GDAL, with the system attached\n"
             "(an EPSG code for CGCS2000 without a shift; else the projection with the shift\n"
             "used as TOWGS84; points 3D, Z = H): shp, dxf, xlsx, gpkg, geojson, kmz. A\n"
             "Shapefile's .prj holds no TOWGS84: for BJ-54/XA-80 a warning says how far a GIS\n"
             "will put the points (use gpkg). DXF: east is the drawing's X, north its Y (CAD's\n"
             "X is the surveyor's Y), each name as text beside its point, joined by a line.",
         .formats = {"list", "cass", "csv", "shp", "dxf", "xlsx", "gpkg", "geojson", "kmz"},
         .outputHelp = "Write to <file> (replaced only when complete) instead of stdout.",
         .encoding = true,
         .sheetHelp = "The sheet of an .xlsx or .ods input, or the layer of a GeoPackage, to\n"
                      "read (default: the first).",
         .layerSystem = true,
         .viaHelp = QString::fromUtf8(kViaHelp) +
                    " Here one from wgs84 to a plane system: the points go through its whole "
                    "chain to the (local) grid, H = h - ζ(x,y) with a height fit; --system, "
                    "--lo, --zone-width and the shift are then not used."});
    parser.addPositionalArgument(
        "FILE",
        "GPX file, WGS-84 list, sheet (.xlsx/.ods/.csv) or GIS layer (.shp/.gpkg/.geojson);\n"
        "stdin when absent or \"-\". Several files or folders: a batch into the folder -o\n"
        "names.",
        "[FILE…]");

    int status = 0;
    std::optional<ConversionSettings> settings = options.parse(status);
    if (!settings) {
        return status;
    }
    if (!options.readTransformation(*settings, status)) {
        return status;
    }
    // A system spelled in --system: the way back to it is the chain from
    // WGS-84 to that system, as through --via.
    if (settings->system && !settings->transformation) {
        if (settings->system->IsGeographic()) {
            return command.usageError(
                QString("--system：to-plane 换算到平面坐标，“%1”是经纬度坐标系")
                    .arg(QString::fromStdString(PrintSystemSpelling(*settings->system))));
        }
        Transformation chain;
        chain.name = settings->system->name.empty() ? PrintSystemSpelling(*settings->system)
                                                    : settings->system->name;
        chain.source = StandardSystem(Datum::kWgs84);
        chain.target = *settings->system;
        settings->transformation = std::move(chain);
    }
    // The GDAL-backed formats are written from the kept points, without rows.
    const std::optional<GisFormat> gisFormat = GisFormatNamed(options.formatName().toStdString());
    const PlaneFormat format =
        gisFormat ? PlaneFormat::kList : static_cast<PlaneFormat>(options.format());
    const NameEncoding encoding = options.encoding();
    std::optional<CoordinateSystem> layerSystem;
    if (!options.readLayerSystem(layerSystem, status)) {
        return status;
    }

    // The settings checked once, whichever branch takes them.
    const auto reverse = ReverseSettingsFor(*settings);
    if (const auto* message = std::get_if<std::string>(&reverse)) {
        command.error(QString::fromStdString(*message));
        return kExitFailed;
    }
    const ReverseParameters& parameters = std::get<ReverseSettings>(reverse).parameters;
    const double defaultHeight = std::get<ReverseSettings>(reverse).defaultHeight;
    if (const std::optional<Transformation>& via = settings->transformation) {
        if (!RunsFromGps(*via)) {
            command.error(QString("转换“%1”不是从 wgs84 到平面坐标系的转换，to-plane 不能使用"
                                  "（请用 wayfrel transform）")
                              .arg(Text(via->name)));
            return kExitFailed;
        }
        if (gisFormat && CarriesCoordinateSystem(*gisFormat) && via->local.plane) {
            // A local grid has no coordinate system a GIS reader knows.
            return command.usageError(
                QString("转换“%1”含四参数，结果在本地坐标系中，没有可写入GIS文件的坐标系："
                        "--format 请用 list、cass、csv、dxf 或 xlsx")
                    .arg(Text(via->name)));
        }
    }

    const std::optional<std::string> sheet = options.sheet();
    // One file, alone or in a batch (on a worker thread: it reads only what
    // is settled above).
    const auto toPlaneFile = [&](const QByteArray& inputPath, const QByteArray& outputPath,
                                 const QString& outputName, FileCount& count) -> int {
        // The one way back, for every branch: the GIS formats are written from the
        // kept points, the others from the rows, which wait in a temporary file
        // rather than in memory.
        WayBackOptions runOptions;
        runOptions.format = format;
        runOptions.keepPoints = gisFormat.has_value();
        runOptions.writeRows = !gisFormat;
        runOptions.spillText = true;
        std::unique_ptr<WayBackRun> run;
        ZoneNames zoneNames(parameters.zoneWidth);
        std::optional<WayBackError> runError;
        std::size_t read = 0;
        // Names whose separators the list or CASS text turns into "_", said point by point.
        QStringList renamed;
        const auto noteName = [&](const std::string& name) {
            if (gisFormat || format == PlaneFormat::kCsv) {
                return;
            }
            const std::string written = ListSafeName(name);
            if (written != name) {
                renamed << QString("点“%1”的点名含分隔符（空白、逗号、分号等），写成了“%2”")
                               .arg(Text(name), Text(written));
            }
        };
        const auto startRun = [&] {
            auto started = WayBackRun::Start(*settings, runOptions);
            if (auto* message = std::get_if<std::string>(&started)) {
                throw WayBackError(0, *message);
            }
            run = std::move(std::get<std::unique_ptr<WayBackRun>>(started));
        };
        const auto add = [&](const std::string& name, double latitude, double longitude,
                             std::optional<double> height) {
            noteName(name);
            zoneNames.Add(name, longitude);
            run->Add(name, latitude, longitude, height);
        };
        // What every input ends with: the run's faults, the notes, the output.
        const auto finish = [&]() -> int {
            if (read == 0) {
                command.error("没有可换算的点");
                return kExitFailed;
            }
            if (runError) {
                command.error(QString::fromUtf8(runError->what()));
                return kExitFailed;
            }
            WayBackResult result = std::move(*run).Finish();
            run.reset();
            for (const std::string& warning : result.warnings) {
                command.error(Text(warning));
            }
            for (const QString& note : renamed) {
                command.error(note);
            }
            count.points = read;
            if (gisFormat) {
                return WritePointsGis(command, result, *gisFormat, encoding, outputPath);
            }
            if (result.meridians.size() > 1 && !parameters.zonePrefix && !parameters.lo) {
                command.error(zoneNames.Note(result.meridians));
            }
            TextSource text(result.text);
            return WriteOutput(command, text, outputPath, outputName);
        };
        // Points read whole (a sheet, a list, a GPX out of the schema's order)
        // through the same run as the streamed ones.
        const auto runWhole = [&](const std::vector<WgsPoint>& points) {
            read = points.size();
            if (points.empty()) {
                return;
            }
            try {
                startRun();
                for (const WgsPoint& point : points) {
                    add(point.name, point.latitude, point.longitude, point.height);
                }
            } catch (const WayBackError& error) {
                runError = error;
            }
        };
        if (IsSheetFile(inputPath.toStdString()) || IsGisPointFile(inputPath.toStdString())) {
            const std::optional<std::vector<WgsPoint>> points =
                IsSheetFile(inputPath.toStdString())
                    ? ReadSheetInput(command, inputPath, sheet)
                    : ReadGisInput(command, inputPath, sheet, defaultHeight, layerSystem);
            if (!points) {
                return kExitFailed;
            }
            runWhole(*points);
            return finish();
        }
        QString readError;
        Input input;
        if (!input.Open(inputPath, &readError)) {
            command.error(readError);
            return kExitFailed;
        }
        bool failed = false;
        const InputKind kind = KindOf(input, &readError, &failed);
        if (failed) {
            command.error(readError);
            return kExitFailed;
        }
        if (kind == InputKind::kKml) {
            command.error(
                "输入是KML文件，不是GPX文件或WGS-84点列表：to-plane 读取GPX文件（航点、航线、航迹）"
                "或WGS-84点列表");
            return kExitFailed;
        }

        // A GPX file goes straight from its pieces through the run into the
        // output's pieces.
        bool streamed = false;
        if (kind == InputKind::kGpx) {
            try {
                startRun();
            } catch (const WayBackError& error) {
                runError = error;
            }
            GpxPointStream stream([&](const GpxPoint& point) {
                ++read;
                if (runError) {
                    return;  // reading on: a fault of the file itself comes first
                }
                try {
                    add(point.name, point.latitude, point.longitude, point.elevation);
                } catch (const WayBackError& error) {
                    runError = error;
                }
            });
            try {
                if (!input.Stream(stream, &readError)) {
                    command.error(readError);
                    return kExitFailed;
                }
                stream.Finish();
                streamed = true;
            } catch (const GpxReadError& error) {
                command.error(QString::fromUtf8(error.what()));
                return kExitFailed;
            } catch (const GpxOrderError&) {
                // Out of the schema's order: read whole below.
                run.reset();
                runError.reset();
                renamed.clear();
                zoneNames = ZoneNames(parameters.zoneWidth);
            }
        }

        if (!streamed) {
            const std::optional<QByteArray> bytes = input.Whole(&readError);
            if (!bytes) {
                command.error(readError);
                return kExitFailed;
            }
            const std::optional<std::vector<WgsPoint>> points = ReadPoints(command, *bytes);
            if (!points) {
                return kExitFailed;
            }
            runWhole(*points);
        }
        return finish();
    };

    if (const QStringList inputs = parser.positionalArguments(); IsBatch(command, inputs)) {
        static constexpr const char* kSuffixes[] = {".txt", ".dat", ".csv"};
        const std::string_view gis = gisFormat ? ExtensionOf(*gisFormat) : std::string_view();
        const QString suffix = gisFormat ? Text(gis) : QString(kSuffixes[static_cast<int>(format)]);
        return RunBatch(command, inputs, options.output(),
                        CommandFileJob([&](const QByteArray& input, const QByteArray& output,
                                           FileCount& count) {
                            return toPlaneFile(input, output, QFile::decodeName(output), count);
                        }),
                        2, suffix);
    }
    const std::optional<CommandFiles> files = command.files(options.output(), status);
    if (!files) {
        return status;
    }
    if (layerSystem && !IsGisPointFile(files->input.toStdString())) {
        return command.usageError(
            "--from 给出没有坐标系的GIS图层（.shp、.gpkg、.geojson）的坐标系，输入不是GIS图层");
    }
    FileCount count;
    return toPlaneFile(files->input, files->output, files->outputName, count);
}

}  // namespace wayfrel
