// wayfrel to-plane: GPS waypoints and tracks (a GPX file) or a WGS-84 point
// list back to Gauss-Krüger plane coordinates on a local datum.
#include <sys/stat.h>

#include <QCommandLineOption>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "io/gis_output.h"
#include "command_line.h"
#include "commands.h"
#include "formats/gdal_sheet.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/zone.h"
#include "run/plane_run.h"
#include "run/run_defaults.h"
#include "io/atomic_writer.h"
#include "io/gpx_reader.h"
#include "io/list_file.h"
#include "io/text_decoding.h"
#include "text/number_field.h"
#include "text/packed_angle_field.h"
#include "text/wgs84_list.h"

namespace wayfrel {
namespace {

// The shift each starts from is DefaultShiftFor its DatumCode.
struct System {
    const char* name;
    const char* datumCode;
};
constexpr System kSystems[] = {{"bj54", "54"}, {"xa80", "80"}, {"cgcs2000", "2000"}};

const System* SystemNamed(const QString& name) {
    for (const System& system : kSystems) {
        if (name == QLatin1String(system.name)) {
            return &system;
        }
    }
    return nullptr;
}

std::optional<PlaneFormat> FormatNamed(const QString& name) {
    if (name == "list") {
        return PlaneFormat::kList;
    }
    if (name == "cass") {
        return PlaneFormat::kCass;
    }
    if (name == "csv") {
        return PlaneFormat::kCsv;
    }
    return std::nullopt;
}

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
            return local == "gpx" ? InputKind::kGpx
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

// The reverse run's points through GDAL, on their one plane system. Points
// on several meridians have no one system, so they are refused.
int WritePlaneGis(const CommandLine& command, const PlaneRunWriter& writer, const System& system,
                  const ReverseParameters& parameters, GisFormat format, NameEncoding encoding,
                  const QByteArray& outputPath) {
    if (writer.meridians().size() != 1) {
        command.error(QString("点位于%1个投影带，而一个%2文件只有一个坐标系（请用 --lo 指定中央子午线）")
                          .arg(writer.meridians().size())
                          .arg(Text(ExtensionOf(format).substr(1))));
        return kExitFailed;
    }
    const std::vector<PlanePoint>& kept = writer.points();
    PlaneOutputSystem plane;
    plane.datum = DatumFromCode(system.datumCode).value_or(Datum::kBeijing1954);
    plane.meridian = writer.meridians().front();
    plane.zonePrefix = kept.front().plane.zone;
    plane.shift = {parameters.dx, parameters.dy, parameters.dz, parameters.rx,
                   parameters.ry, parameters.rz, parameters.ppm};
    std::vector<GisPoint> rows;
    rows.reserve(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const PlaneCoordinates& c = kept[i].plane;
        rows.push_back({kept[i].name, i + 1, c.x, c.y, c.h});
    }
    std::vector<GisFile> files;
    try {
        const std::string lineName = kept.front().name + " TO " + kept.back().name;
        files = GisFilesOf(std::move(rows), plane, format == GisFormat::kDxf, lineName, format,
                           encoding);
    } catch (const std::exception& error) {
        command.error(QString::fromUtf8(error.what()));
        return kExitFailed;
    }
    if (outputPath.isEmpty()) {
        if (files.size() != 1) {
            command.error("Shapefile由多个文件组成，请用 -o 指定文件名");
            return kExitUsage;
        }
        return WriteStdout(command, files.front().bytes) ? kExitDone : kExitFailed;
    }
    QString error;
    if (!WriteGisFilesAt(outputPath, format, files, &error)) {
        command.error(error);
        return kExitFailed;
    }
    return kExitDone;
}

// Points from a spreadsheet or CSV: columns by their headings (纬度, 经度,
// 高程 …) or in list order. Nothing, with the message given, when they cannot
// be read.
std::optional<std::vector<WgsPoint>> ReadSheetInput(const CommandLine& command,
                                                    const QByteArray& path,
                                                    const std::optional<std::string>& sheetName) {
    const auto sheet = ReadSheet(path.toStdString(), sheetName);
    if (const auto* message = std::get_if<std::string>(&sheet)) {
        command.error(QString::fromStdString(*message));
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
            "GPX points without a name are named P1, P2, … (waypoints and route points)\n"
            "and <track name>-1, … (track points). Heights: the point's own, else --h.\n"
            "Output: list \"name,X,Y\" (what `wayfrel convert` and the window read), CASS\n"
            "\"name,,Y,X,H\" or CSV, three decimals (1 mm), UTF-8, CR LF line ends.\n") +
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
    const QCommandLineOption systemOption(
        "system", "Local datum: bj54, xa80 or cgcs2000 (default bj54).", "system", "bj54");
    const QCommandLineOption loOption(
        "lo",
        QString("Central meridian Lo, packed angle: 111.3 is 111°30′ (default %1).")
            .arg(Text(kDefaultLo)),
        "text");
    const QCommandLineOption zoneWidthOption(
        "zone-width", "Instead of --lo: each point on its own 3° or 6° zone's meridian.", "3|6");
    const QCommandLineOption zonePrefixOption(
        "zone-prefix", "Write the zone number in front of Y (3°: L0/3, 6°: (L0+3)/6).");
    const QCommandLineOption dxOption("dx", "Datum shift dx, metres (default -6; 0 for cgcs2000).",
                                      "text");
    const QCommandLineOption dyOption(
        "dy", "Datum shift dy, metres (default -110; 0 for cgcs2000).", "text");
    const QCommandLineOption dzOption("dz", "Datum shift dz, metres (default -48; 0 for cgcs2000).",
                                      "text");
    const QCommandLineOption rxOption(
        "rx", "Seven-parameter rotation about X, arc-seconds (default 0).", "text", "0");
    const QCommandLineOption ryOption("ry", "Rotation about Y, arc-seconds (default 0).", "text",
                                      "0");
    const QCommandLineOption rzOption("rz", "Rotation about Z, arc-seconds (default 0).", "text",
                                      "0");
    const QCommandLineOption ppmOption("ppm", "Scale change, ppm (default 0).", "text", "0");
    const QCommandLineOption hOption(
        "h",
        QString("WGS-84 height of points without one, metres (default %1).").arg(Text(kDefaultH)),
        "text", Text(kDefaultH));
    const QCommandLineOption formatOption(
        "format",
        "list (name,X,Y: the list the window reads, default), cass (name,,Y,X,H) or\n"
        "csv (heading name,x_north,y_east,h); or through GDAL, with the system attached\n"
        "(its EPSG code where EPSG has one, with the shift as TOWGS84): shp, dxf, xlsx,\n"
        "gpkg, geojson, kmz. DXF: east is the drawing's X, north its Y (CAD's X is the\n"
        "surveyor's Y), each name as text beside its point, the points joined by a line.",
        "format", "list");
    const QCommandLineOption sheetOption(
        "sheet", "The sheet of an .xlsx or .ods input to read (default: the first).", "name");
    const QCommandLineOption encodingOption(
        "encoding", "Names in a Shapefile: utf-8 (default) or gbk (older CAD and GIS programs).",
        "encoding", "utf-8");
    const QCommandLineOption outputOption(
        "o", "Write to <file> (replaced only when complete) instead of stdout.", "file");
    parser.addOptions({systemOption, loOption, zoneWidthOption, zonePrefixOption, dxOption,
                       dyOption, dzOption, rxOption, ryOption, rzOption, ppmOption, hOption,
                       formatOption, outputOption, encodingOption, sheetOption});
    parser.addPositionalArgument("FILE", "GPX file or WGS-84 list; stdin when absent or \"-\".",
                                 "[FILE]");

    if (const int status = command.parse(); status >= 0) {
        return status;
    }
    const System* system = SystemNamed(parser.value(systemOption));
    if (system == nullptr) {
        return command.usageError(
            QString("未知的坐标系 --system “%1”（应为 bj54、xa80 或 cgcs2000）")
                .arg(parser.value(systemOption)));
    }
    const std::optional<GisFormat> gisFormat =
        GisFormatNamed(parser.value(formatOption).toStdString());
    const std::optional<PlaneFormat> format =
        gisFormat ? PlaneFormat::kList : FormatNamed(parser.value(formatOption));
    if (!format) {
        return command.usageError(
            QString("未知的格式 --format “%1”（应为 list、cass、csv、shp、dxf、xlsx、gpkg、geojson 或 kmz）")
                .arg(parser.value(formatOption)));
    }
    const std::optional<NameEncoding> encoding = NameEncodingNamed(parser.value(encodingOption));
    if (!encoding) {
        return command.usageError(
            QString("未知的编码 --encoding “%1”（应为 utf-8 或 gbk）").arg(parser.value(encodingOption)));
    }
    if (parser.isSet(loOption) && parser.isSet(zoneWidthOption)) {
        return command.usageError("--lo 与 --zone-width 不能同时使用");
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return command.usageError("最多只能给一个输入文件");
    }

    ReverseParameters parameters;
    if (parser.isSet(zoneWidthOption)) {
        const QString width = parser.value(zoneWidthOption);
        if (width != "3" && width != "6") {
            return command.usageError("--zone-width 应为 3 或 6，而不是“" + width + "”");
        }
        parameters.zoneWidth = width == "6" ? ZoneWidth::kSix : ZoneWidth::kThree;
    } else {
        const QString lo = parser.isSet(loOption) ? parser.value(loOption) : Text(kDefaultLo);
        const std::optional<double> packed = ReadNumberField(lo.toStdString());
        if (!packed) {
            command.error(QString("参数Lo不是数字：“%1”").arg(lo));
            return kExitFailed;
        }
        if (const auto problem = PackedAngleProblem("Lo", lo.toStdString(), *packed)) {
            command.error(Text(*problem));
            return kExitFailed;
        }
        parameters.lo = *packed;
    }
    parameters.zonePrefix = parser.isSet(zonePrefixOption);
    double* const shift[] = {&parameters.dx, &parameters.dy, &parameters.dz};
    const QCommandLineOption* const shiftOptions[] = {&dxOption, &dyOption, &dzOption};
    const ShiftTexts defaults = DefaultShiftFor(system->datumCode);
    const std::string_view shiftDefaults[] = {defaults.dx, defaults.dy, defaults.dz};
    for (int i = 0; i < 3; ++i) {
        const QString text = parser.isSet(*shiftOptions[i]) ? parser.value(*shiftOptions[i])
                                                            : Text(shiftDefaults[i]);
        const std::optional<double> value = ReadNumberField(text.toStdString());
        if (!value) {
            command.error(
                QString("参数%1不是数字：“%2”").arg(shiftOptions[i]->names().front(), text));
            return kExitFailed;
        }
        *shift[i] = *value;
    }
    for (const auto& [option, target] :
         {std::pair{&rxOption, &parameters.rx}, std::pair{&ryOption, &parameters.ry},
          std::pair{&rzOption, &parameters.rz}, std::pair{&ppmOption, &parameters.ppm}}) {
        const std::optional<double> value = ReadNumberField(parser.value(*option).toStdString());
        if (!value) {
            command.error(QString("参数%1不是数字：“%2”")
                              .arg(option->names().front(), parser.value(*option)));
            return kExitFailed;
        }
        *target = *value;
    }
    const std::optional<double> defaultHeight =
        ReadNumberField(parser.value(hOption).toStdString());
    if (!defaultHeight) {
        command.error(QString("参数H不是数字：“%1”").arg(parser.value(hOption)));
        return kExitFailed;
    }

    const QByteArray inputPath = files.isEmpty() ? QByteArray() : command.native(files.front());
    const QString outputName = parser.value(outputOption);
    const bool toStdout = outputName.isEmpty() || outputName == "-";
    const QByteArray outputPath = toStdout ? QByteArray() : command.native(outputName);
    if (!toStdout && !inputPath.isEmpty() && inputPath != "-" &&
        IsSameFile(inputPath, outputPath)) {
        command.error(QString("输出文件“%1”就是输入文件，未写入任何内容（请用 -o 指定另一个文件）")
                          .arg(outputName));
        return kExitFailed;
    }
    if (!toStdout && (inputPath.isEmpty() || inputPath == "-") && IsStandardInput(outputPath)) {
        command.error(QString("输出文件“%1”就是标准输入，未写入任何内容（请用 -o 指定另一个文件）")
                          .arg(outputName));
        return kExitFailed;
    }
    const Ellipsoid& local = EllipsoidFor(system->datumCode);
    std::optional<PlaneRunWriter> writer;
    ZoneNames zoneNames(parameters.zoneWidth);
    std::optional<PlaneRunError> runError;
    std::size_t read = 0;
    // The GDAL-backed formats are written from the kept points, not the text.
    const auto startWriter = [&] {
        writer.emplace(local, parameters, *defaultHeight, *format);
        writer->KeepPoints(gisFormat.has_value());
    };
    // What every input ends with: the run's faults, the zones note, the output.
    const auto finish = [&]() -> int {
        if (read == 0) {
            command.error("没有可换算的点");
            return kExitFailed;
        }
        if (runError) {
            command.error(QString::fromUtf8(runError->what()));
            return kExitFailed;
        }
        if (gisFormat) {
            return WritePlaneGis(command, *writer, *system, parameters, *gisFormat, *encoding,
                                 toStdout ? QByteArray() : outputPath);
        }
        if (writer->meridians().size() > 1 && !parameters.zonePrefix && !parameters.lo) {
            command.error(zoneNames.Note(writer->meridians()));
        }
        const std::vector<std::string_view> pieces = writer->pieces();
        if (toStdout) {
            for (const std::string_view piece : pieces) {
                if (!WriteStdout(command, piece)) {
                    return kExitFailed;
                }
            }
            return kExitDone;
        }
        QString error;
        if (!WriteFileAtomically(outputPath, pieces, &error)) {
            command.error(QString("无法写入“%1”：%2").arg(outputName, error));
            return kExitFailed;
        }
        return kExitDone;
    };
    if (IsSheetFile(inputPath.toStdString())) {
        const std::optional<std::vector<WgsPoint>> points = ReadSheetInput(
            command, inputPath,
            parser.isSet(sheetOption) ? std::optional(parser.value(sheetOption).toStdString())
                                      : std::nullopt);
        if (!points) {
            return kExitFailed;
        }
        read = points->size();
        if (!points->empty()) {
            try {
                startWriter();
                for (const WgsPoint& point : *points) {
                    zoneNames.Add(point.name, point.longitude);
                    writer->Add(point.name, point.latitude, point.longitude, point.height);
                }
            } catch (const PlaneRunError& error) {
                runError = error;
            }
        }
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
        command.error("输入是KML文件，不是GPX文件或WGS-84点列表：to-plane 读取GPX文件（航点、航线、航迹）"
                      "或WGS-84点列表");
        return kExitFailed;
    }

    // A GPX file goes straight from its pieces through the run into the
    // output's pieces.
    bool streamed = false;
    if (kind == InputKind::kGpx) {
        try {
            startWriter();
        } catch (const PlaneRunError& error) {
            runError = error;
        }
        GpxPointStream stream([&](const GpxPoint& point) {
            ++read;
            if (runError) {
                return;  // reading on: a fault of the file itself comes first
            }
            try {
                zoneNames.Add(point.name, point.longitude);
                writer->Add(point.name, point.latitude, point.longitude, point.elevation);
            } catch (const PlaneRunError& error) {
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
            writer.reset();
            runError.reset();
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
        read = points->size();
        if (!points->empty()) {
            try {
                startWriter();
                for (const WgsPoint& point : *points) {
                    zoneNames.Add(point.name, point.longitude);
                    writer->Add(point.name, point.latitude, point.longitude, point.height);
                }
            } catch (const PlaneRunError& error) {
                runError = error;
            }
        }
    }
    return finish();
}

}  // namespace wayfrel
