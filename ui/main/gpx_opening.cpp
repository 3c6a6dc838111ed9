#include "gpx_opening.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/plane_formats.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/transformation.h"
#include "io/gpx_reader.h"
#include "run/plane_run.h"
#include "run/transformation_run.h"
#include "text/number_field.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "dx=… dy=… dz=…" as typed, or with seven parameters all seven exactly.
QString ShiftText(const ConversionSettings& settings) {
    if (const Shift* seven = settings.sevenInForce()) {
        const SevenParameters& p = seven->parameters;
        return QStringLiteral("七参数 dx=%1 dy=%2 dz=%3 rx=%4″ ry=%5″ rz=%6″ ppm=%7")
            .arg(QString::fromStdString(ExactText(p.dx)), QString::fromStdString(ExactText(p.dy)),
                 QString::fromStdString(ExactText(p.dz)), QString::fromStdString(ExactText(p.rx)),
                 QString::fromStdString(ExactText(p.ry)), QString::fromStdString(ExactText(p.rz)),
                 QString::fromStdString(ExactText(p.ppm)));
    }
    const TypedShift& shift = settings.typedShift();
    return QStringLiteral("dx=%1 dy=%2 dz=%3")
        .arg(QString::fromStdString(shift.dx), QString::fromStdString(shift.dy),
             QString::fromStdString(shift.dz));
}

// The shortest text that reads back as the same double, "." always.
void AppendDegrees(std::string& out, double value) {
    char text[64];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    out.append(text, r.ptr);
}

struct KindCounts {
    int waypoints = 0, routePoints = 0, trackPoints = 0;
};

KindCounts CountKinds(const std::vector<GpxPoint>& points) {
    KindCounts counts;
    for (const GpxPoint& point : points) {
        switch (point.kind) {
            case GpxPointKind::kWaypoint:
                ++counts.waypoints;
                break;
            case GpxPointKind::kRoutePoint:
                ++counts.routePoints;
                break;
            case GpxPointKind::kTrackPoint:
                ++counts.trackPoints;
                break;
        }
    }
    return counts;
}

GpxOpening Failed(const QString& message) {
    GpxOpening opening;
    opening.error = message;
    return opening;
}

// The reverse run's parameters from the settings; the first that is no
// number (or no packed angle, for Lo) is named in `error`.
bool ReadParameters(const ConversionSettings& settings, ReverseParameters& parameters,
                    double& height, QString& error) {
    const auto reverse = ReverseSettingsFor(settings);
    if (const auto* message = std::get_if<std::string>(&reverse)) {
        error = QString::fromStdString(*message);
        return false;
    }
    parameters = std::get<ReverseSettings>(reverse).parameters;
    height = std::get<ReverseSettings>(reverse).defaultHeight;
    return true;
}

QStringList KindsReport(const QString& fileName, const GpxCounts& counts, std::size_t listed) {
    QStringList report;
    report << QStringLiteral("打开GPX文件：%1").arg(fileName);
    QString kinds = QStringLiteral("读入航点 %1 个，航线点 %2 个，航迹点 %3 个")
                        .arg(counts.waypoints)
                        .arg(counts.routePoints)
                        .arg(counts.trackPoints);
    const std::size_t all = counts.waypoints + counts.routePoints + counts.trackPoints;
    if (all > listed) {
        kinds += QStringLiteral("；与航点重复的航线点 %1 个不再列出").arg(all - listed);
    }
    report << kinds + QStringLiteral("；共 %1 个点。").arg(listed);
    report << QStringLiteral(
        "没有名称的点：航点和航线点记为P1、P2…，航迹点记为“航迹名-序号”（无名航迹为T1、T2…）。");
    return report;
}

QStringList PlaneReport(const ConversionSettings& settings, const std::vector<double>& used) {
    QStringList meridians;
    for (const double meridian : used) {
        meridians << MeridianText(meridian);
    }
    const QString source = settings.meridian == MeridianChoice::kLo ? QStringLiteral("Lo框")
                           : settings.meridian == MeridianChoice::kZone3
                               ? QStringLiteral("自动，3°带")
                               : QStringLiteral("自动，6°带");
    QStringList report;
    report << QStringLiteral("坐标系：%1，%2")
                  .arg(FromView(DatumInfoOf(settings.datum).chineseName), ShiftText(settings));
    report << QStringLiteral("中央子午线：%1（%2）%3")
                  .arg(meridians.join(QStringLiteral("、")), source,
                       settings.zonePrefix ? QStringLiteral("，Y值前加带号") : QString());
    report << QStringLiteral("高程：GPX的ele，没有ele的点取H框的 %1 米。")
                  .arg(QString::fromStdString(settings.h));
    report << QStringLiteral("左框中为平面坐标（编号,X,Y）；“生成GPX文件”可再转回WGS-84。");
    return report;
}

void AppendFixed(std::string& out, double value, int decimals) {
    char text[64];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    out.append(text, r.ptr);
}

// The points in a saved system's own form through its shift: "name,X,Y"
// (millimetres) or "name,B,L" (degrees as the file's precision needs).
GpxOpening OpenInSavedSystem(const std::vector<WgsPoint>& points, const QString& what,
                             const ConversionSettings& settings, QStringList report) {
    const CoordinateSystem& system = *settings.system;
    const std::optional<double> height = ReadNumberField(settings.h);
    if (!height) {
        return Failed(
            QStringLiteral("参数H不是数字：“%1”").arg(QString::fromStdString(settings.h)));
    }
    std::string text;
    try {
        const Transformer toSystem(
            Transformation{{}, StandardSystem(Datum::kWgs84), system, {}, {}});
        for (const WgsPoint& point : points) {
            const SystemPoint out =
                toSystem.Convert({point.latitude, point.longitude, point.height.value_or(*height)});
            text += ListSafeName(point.name);
            text += ',';
            if (system.IsGeographic()) {
                AppendDegrees(text, out.x);
                text += ',';
                AppendDegrees(text, out.y);
            } else {
                AppendFixed(text, out.x, 3);
                text += ',';
                AppendFixed(text, out.y, 3);
            }
            text += "\r\n";
        }
    } catch (const ArithmeticError& error) {
        return Failed(QStringLiteral("无法换算%1：%2").arg(what, QString::fromUtf8(error.what())));
    }
    GpxOpening opening;
    opening.listText = QString::fromStdString(text);
    report << QStringLiteral("坐标系：%1（%2）")
                  .arg(QString::fromStdString(system.name),
                       QString::fromStdString(PrintSystemSpelling(system)));
    report << QStringLiteral("高程：GPX的ele，没有ele的点取H框的 %1 米。")
                  .arg(QString::fromStdString(settings.h));
    report << (system.IsGeographic()
                   ? QStringLiteral(
                         "左框中为该坐标系的纬度B、经度L（度）；“生成GPX文件”可再转回WGS-84。")
                   : QStringLiteral("左框中为平面坐标（编号,X,Y）；“生成GPX文件”可再转回WGS-84。"));
    opening.report = report.join(u'\n');
    return opening;
}

// The points to the (local) grid of the transformation in force.
GpxOpening OpenThroughTransformation(const std::vector<WgsPoint>& wgs, const QString& what,
                                     const ConversionSettings& settings, QStringList report) {
    const std::optional<double> height = ReadNumberField(settings.h);
    if (!height) {
        return Failed(
            QStringLiteral("参数H不是数字：“%1”").arg(QString::fromStdString(settings.h)));
    }
    PlaneRunThrough run;
    try {
        run = ToPlaneThrough(wgs, *settings.transformation, *height, PlaneFormat::kList);
    } catch (const std::exception& error) {
        return Failed(QStringLiteral("无法换算%1：%2").arg(what, QString::fromUtf8(error.what())));
    }
    GpxOpening opening;
    opening.listText = QString::fromStdString(run.text);
    report << QStringLiteral("按生效的转换换算：%1")
                  .arg(QString::fromStdString(
                      PrintSystemSpelling(settings.transformation->source) + " → " +
                      PrintSystemSpelling(settings.transformation->target)));
    for (const std::string& warning : run.warnings) {
        report << QString::fromStdString(warning);
    }
    report << QStringLiteral("左框中为平面坐标（编号,X,Y）；“生成GPX文件”可再转回WGS-84。");
    opening.report = report.join(u'\n');
    return opening;
}

// The way back's points as the writer kept them, on the run's plane system.
std::shared_ptr<const WayBackPoints> PlaneWayBack(const PlaneRunWriter& writer,
                                                  const ConversionSettings& settings,
                                                  const ReverseParameters& parameters,
                                                  const QString& fileName) {
    auto wayBack = std::make_shared<WayBackPoints>();
    wayBack->fileName = fileName;
    const auto& kept = writer.points();  // the run's kept points
    wayBack->points.reserve(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const PlaneCoordinates& c = kept[i].plane;
        wayBack->points.push_back({kept[i].name, i + 1, c.x, c.y, c.h});
    }
    wayBack->meridianCount = writer.meridians().size();
    if (!kept.empty() && !writer.meridians().empty()) {
        PlaneOutputSystem plane;
        plane.datum = settings.datum;
        plane.meridian = writer.meridians().front();
        plane.zonePrefix = kept.front().plane.zone;
        if (settings.meridian == MeridianChoice::kZone3) {
            plane.zoneWidth = 3;
        } else if (settings.meridian == MeridianChoice::kZone6) {
            plane.zoneWidth = 6;
        }
        plane.shift = {parameters.dx, parameters.dy, parameters.dz, parameters.rx,
                       parameters.ry, parameters.rz, parameters.ppm};
        wayBack->plane = plane;
    }
    return wayBack;
}

// Points on WGS-84 into the list: "name,B,L" as given, or "name,X,Y" through
// the reverse run under `settings`; `report` (what was read) gains the
// system's lines.
// `what` names the file in a failure ("GPX文件“…”").
GpxOpening ListOfWgsPoints(const std::vector<WgsPoint>& points, const QString& fileName,
                           const QString& what, const ConversionSettings& settings,
                           QStringList report) {
    if (settings.transformation) {
        return OpenThroughTransformation(points, what, settings, std::move(report));
    }
    if (settings.system) {
        return OpenInSavedSystem(points, what, settings, std::move(report));
    }
    GpxOpening opening;
    if (settings.datum == Datum::kWgs84) {
        std::string text;
        auto wayBack = std::make_shared<WayBackPoints>();
        wayBack->fileName = fileName;
        for (const WgsPoint& point : points) {
            text += ListSafeName(point.name);
            text += ',';
            AppendDegrees(text, point.latitude);
            text += ',';
            AppendDegrees(text, point.longitude);
            text += "\r\n";
            wayBack->points.push_back({point.name, wayBack->points.size() + 1, point.latitude,
                                       point.longitude, point.height.value_or(0.0)});
        }
        opening.listText = QString::fromStdString(text);
        opening.wayBack = std::move(wayBack);
        report << QStringLiteral("坐标系：WGS-84，左框中为纬度B、经度L（度）。");
        opening.report = report.join(u'\n');
        return opening;
    }
    ReverseParameters parameters;
    double height = 0.0;
    QString parameterError;
    if (!ReadParameters(settings, parameters, height, parameterError)) {
        return Failed(parameterError);
    }
    try {
        PlaneRunWriter writer(DatumInfoOf(settings.datum).ellipsoid(), parameters, height,
                              PlaneFormat::kList);
        writer.KeepPoints(true);
        for (const WgsPoint& point : points) {
            writer.Add(point.name, point.latitude, point.longitude, point.height);
        }
        opening.wayBack = PlaneWayBack(writer, settings, parameters, fileName);
        report << PlaneReport(settings, writer.meridians());
        opening.listText = QString::fromStdString(writer.TakeText());
    } catch (const std::exception& error) {
        return Failed(QStringLiteral("无法换算%1：%2").arg(what, QString::fromUtf8(error.what())));
    }
    opening.report = report.join(u'\n');
    return opening;
}

}  // namespace

GpxOpening OpenWgsPointsForList(const std::vector<WgsPoint>& points, const QString& fileName,
                                const ConversionSettings& settings) {
    if (points.empty()) {
        return Failed(QStringLiteral("文件“%1”中没有点。").arg(fileName));
    }
    QStringList report;
    report << QStringLiteral("打开文件：%1").arg(fileName);
    report << QStringLiteral("读入点 %1 个。").arg(points.size());
    return ListOfWgsPoints(points, fileName, QStringLiteral("文件“%1”").arg(fileName), settings,
                           std::move(report));
}

QString MeridianText(double degrees) {
    const double hundredths = std::round(std::fabs(degrees) * 360000.0);
    const double d = std::floor(hundredths / 360000.0);
    const double m = std::floor((hundredths - d * 360000.0) / 6000.0);
    const double s = (hundredths - d * 360000.0 - m * 6000.0) / 100.0;
    QString text = (degrees < 0 ? QStringLiteral("-") : QString()) +
                   QString::number(static_cast<long long>(d)) + QStringLiteral("°");
    if (m != 0.0 || s != 0.0) {
        text += QString::number(static_cast<int>(m)) + QStringLiteral("′");
    }
    if (s != 0.0) {
        text += QString::number(s, 'g', 4) + QStringLiteral("″");
    }
    return text;
}

GpxOpening OpenGpxForList(const QByteArray& bytes, const QString& fileName,
                          const ConversionSettings& settings) {
    std::vector<GpxPoint> read;
    try {
        read = ReadGpx(bytes);
    } catch (const GpxReadError& error) {
        return Failed(QStringLiteral("无法读取GPX文件“%1”：%2")
                          .arg(fileName, QString::fromUtf8(error.what())));
    }
    const KindCounts kinds = CountKinds(read);
    std::vector<GpxPoint> points = WithoutRepeatedRoutePoints(std::move(read));
    if (points.empty()) {
        return Failed(QStringLiteral("GPX文件“%1”中没有航点、航线点或航迹点。").arg(fileName));
    }
    GpxCounts counts;
    counts.waypoints = static_cast<std::size_t>(kinds.waypoints);
    counts.routePoints = static_cast<std::size_t>(kinds.routePoints);
    counts.trackPoints = static_cast<std::size_t>(kinds.trackPoints);
    QStringList report = KindsReport(fileName, counts, points.size());

    std::vector<WgsPoint> wgs;
    wgs.reserve(points.size());
    for (GpxPoint& point : points) {
        wgs.push_back({std::move(point.name), point.latitude, point.longitude, point.elevation});
    }
    return ListOfWgsPoints(wgs, fileName, QStringLiteral("GPX文件“%1”").arg(fileName), settings,
                           std::move(report));
}

GpxOpening OpenGpxFileForList(QIODevice& file, const QString& fileName,
                              const ConversionSettings& settings,
                              const GpxOpeningProgress& progress) {
    constexpr qint64 kPiece = qint64{256} << 10;
    if (settings.system || settings.transformation) {
        // A saved system's or a transformation's way back takes the points read whole.
        return OpenGpxForList(file.readAll(), fileName, settings);
    }
    const bool wgs84 = settings.datum == Datum::kWgs84;
    ReverseParameters parameters;
    double height = 0.0;
    QString parameterError;
    std::optional<PlaneRunWriter> writer;
    std::optional<std::string> runError;
    if (!wgs84 && ReadParameters(settings, parameters, height, parameterError)) {
        try {
            writer.emplace(DatumInfoOf(settings.datum).ellipsoid(), parameters, height,
                           PlaneFormat::kList);
            writer->KeepPoints(true);
        } catch (const std::exception& error) {
            runError = error.what();
        }
    }
    // Each point goes into the list as it is read: no list of points is kept.
    std::string degrees;
    auto wgsWayBack = std::make_shared<WayBackPoints>();
    wgsWayBack->fileName = fileName;
    std::size_t handedOver = 0;
    GpxPointStream stream([&](const GpxPoint& point) {
        ++handedOver;
        if (wgs84) {
            degrees += ListSafeName(point.name);
            degrees += ',';
            AppendDegrees(degrees, point.latitude);
            degrees += ',';
            AppendDegrees(degrees, point.longitude);
            degrees += "\r\n";
            wgsWayBack->points.push_back({point.name, handedOver, point.latitude, point.longitude,
                                          point.elevation.value_or(0.0)});
        } else if (writer && !runError) {
            try {
                writer->Add(point.name, point.latitude, point.longitude, point.elevation);
            } catch (const std::exception& error) {
                runError = error.what();
            }
        }
    });
    const qint64 total = file.size();
    QByteArray piece;
    try {
        for (;;) {
            piece = file.read(kPiece);
            if (piece.isEmpty()) {
                break;
            }
            stream.Feed(piece.constData(), static_cast<std::size_t>(piece.size()));
            if (progress && !progress(file.pos(), total)) {
                GpxOpening cancelled;
                cancelled.cancelled = true;
                return cancelled;
            }
        }
        stream.Finish();
    } catch (const GpxReadError& error) {
        return Failed(QStringLiteral("无法读取GPX文件“%1”：%2")
                          .arg(fileName, QString::fromUtf8(error.what())));
    } catch (const GpxOrderError&) {
        // Outside the schema's order: the whole file at once.
        if (!file.seek(0)) {
            return Failed(
                QStringLiteral("无法读取GPX文件“%1”：%2").arg(fileName, file.errorString()));
        }
        return OpenGpxForList(file.readAll(), fileName, settings);
    }
    if (handedOver == 0) {
        return Failed(QStringLiteral("GPX文件“%1”中没有航点、航线点或航迹点。").arg(fileName));
    }
    const GpxCounts& counts = stream.counts();
    QStringList report = KindsReport(fileName, counts, handedOver);
    GpxOpening opening;
    if (wgs84) {
        opening.listText = QString::fromStdString(degrees);
        opening.wayBack = std::move(wgsWayBack);
        report << QStringLiteral("坐标系：WGS-84，左框中为纬度B、经度L（度）。");
        opening.report = report.join(u'\n');
        return opening;
    }
    if (!parameterError.isEmpty()) {
        return Failed(parameterError);
    }
    if (runError) {
        return Failed(QStringLiteral("无法换算GPX文件“%1”：%2")
                          .arg(fileName, QString::fromUtf8(runError->c_str())));
    }
    opening.wayBack = PlaneWayBack(*writer, settings, parameters, fileName);
    opening.listText = QString::fromStdString(writer->TakeText());
    report << PlaneReport(settings, writer->meridians());
    opening.report = report.join(u'\n');
    return opening;
}

}  // namespace wayfrel
