/*
 * Turns points from a GPX document or a WGS-84 point list into the main window's list text, report
 * and kept points by feeding them one by one into a WayBackRun started from the conversion
 * settings. Each public entry builds a report of what was read, then hands each point to the run,
 * either through RunOver or through the streaming loop. Opened then finishes the run, appends
 * SystemReport's lines and the height kind, and moves the run's points into a shared WayBackPoints
 * for export. Every failure returns a GpxOpening with only `error` set, through Failed. The
 * streaming reader falls back to OpenGpxForList on the whole file when points come out of schema
 * order.
 */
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
#include "run/height_kind.h"
#include "run/transformation_run.h"
#include "text/number_field.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

QString FromView(std::string_view text) {
    // The length is passed explicitly, so the view does not have to end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "dx=… dy=… dz=…" as typed, or with seven parameters all seven exactly.
QString ShiftText(const ConversionSettings& settings) {
    // A solved seven-parameter shift in force takes precedence over the typed dx, dy and dz. The
    // multi-argument arg fills %1 to %7 in one pass, so a value's text is never substituted again.
    if (const Shift* seven = settings.solvedShiftInForce()) {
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

struct KindCounts {
    int waypoints = 0, routePoints = 0, trackPoints = 0;
};

// Counts every point read, before WithoutRepeatedRoutePoints drops repeats, so the report can
// compare these totals with the number listed.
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
    // All other fields keep their defaults: empty list text and report, not cancelled, and no
    // wayBack.
    opening.error = message;
    return opening;
}

QStringList KindsReport(const QString& fileName, const GpxCounts& counts, std::size_t listed) {
    QStringList report;
    report << QStringLiteral("打开GPX文件：%1").arg(fileName);
    QString kinds = QStringLiteral("读入航点 %1 个，航线点 %2 个，航迹点 %3 个")
                        .arg(counts.waypoints)
                        .arg(counts.routePoints)
                        .arg(counts.trackPoints);
    // The guard keeps the unsigned difference from wrapping around. Example: 3 waypoints, 5 route
    // points and 0 track points with 5 listed gives all = 8, so 3 route points are reported as
    // left out.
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
    // Any choice other than kLo and kZone3 is reported as automatic 6° zones.
    const QString source = settings.meridian == MeridianChoice::kLo ? QStringLiteral("Lo框")
                           : settings.meridian == MeridianChoice::kZone3
                               ? QStringLiteral("自动，3°带")
                               : QStringLiteral("自动，6°带");
    QStringList report;
    report << QStringLiteral("坐标系：%1，%2")
                  .arg(FromView(DatumInfoOf(settings.datum).chineseName), ShiftText(settings));
    // The meridians actually used are joined with 、. The zone-number note appears only when
    // zonePrefix is set.
    report << QStringLiteral("中央子午线：%1（%2）%3")
                  .arg(meridians.join(QStringLiteral("、")), source,
                       settings.zonePrefix ? QStringLiteral("，Y值前加带号") : QString());
    report << QStringLiteral("高程：GPX的ele，没有ele的点取H框的 %1 米。")
                  .arg(QString::fromStdString(settings.h));
    report << QStringLiteral("左框中为平面坐标（编号,X,Y）；“生成GPX文件”可再转回WGS-84。");
    return report;
}

// The report's lines on the system the points came back on.
QStringList SystemReport(const ConversionSettings& settings, const WayBackResult& result) {
    QStringList report;
    // Precedence is a transformation in force, then a saved system, then WGS-84, then the built-in
    // plane datum. The run's warnings are reported only on the transformation branch.
    if (settings.transformation) {
        report << QStringLiteral("按生效的转换换算：%1")
                      .arg(QString::fromStdString(
                          PrintSystemSpelling(settings.transformation->source) + " → " +
                          PrintSystemSpelling(settings.transformation->target)));
        for (const std::string& warning : result.warnings) {
            report << QString::fromStdString(warning);
        }
        report << QStringLiteral("左框中为平面坐标（编号,X,Y）；“生成GPX文件”可再转回WGS-84。");
        return report;
    }
    if (settings.system) {
        const CoordinateSystem& system = *settings.system;
        report << QStringLiteral("坐标系：%1（%2）")
                      .arg(QString::fromStdString(system.name),
                           QString::fromStdString(PrintSystemSpelling(system)));
        report << QStringLiteral("高程：GPX的ele，没有ele的点取H框的 %1 米。")
                      .arg(QString::fromStdString(settings.h));
        // A geographic saved system lists B and L in degrees; any other system lists X and Y.
        report << (system.IsGeographic()
                       ? QStringLiteral("左框中为该坐标系的纬度B、经度L（度）；“生成GPX文件”"
                                        "可再转回WGS-84。")
                       : QStringLiteral(
                             "左框中为平面坐标（编号,X,Y）；“生成GPX文件”可再转回WGS-84。"));
        return report;
    }
    if (result.kind == WayBackSystemKind::kWgs84) {
        report << QStringLiteral("坐标系：WGS-84，左框中为纬度B、经度L（度）。");
        return report;
    }
    // Only the built-in plane datum reaches this point, and it reports the meridians the run used,
    // not the ones configured.
    return PlaneReport(settings, result.meridians);
}

// What the window keeps of a way back for 导出.
std::shared_ptr<const WayBackPoints> KeptWayBack(WayBackResult& result, const QString& fileName) {
    auto wayBack = std::make_shared<WayBackPoints>();
    wayBack->fileName = fileName;
    // This leaves result.points moved-from. Opened takes result.text before calling here, and
    // nothing reads the points afterwards.
    wayBack->points = std::move(result.points);
    switch (result.kind) {
        case WayBackSystemKind::kWgs84:
            break;
        case WayBackSystemKind::kBuiltInPlane:
            // More than one meridian means the points share no single plane system; WGS-84 keeps
            // the default count of 1 and no system.
            wayBack->meridianCount = result.meridians.size();
            // With no points, no plane system is recorded.
            if (!wayBack->points.empty()) {
                wayBack->system = result.system;
            }
            break;
        case WayBackSystemKind::kSystem:
            wayBack->system = result.system;
            break;
        case WayBackSystemKind::kLocalGrid:
            wayBack->system = result.system;
            // The four-parameter grid is flagged, because no GIS file knows its system.
            wayBack->localGrid = true;
            break;
    }
    return wayBack;
}

// The run's outcome as the window shows it: `report` (what was read) gains
// the system's lines.
GpxOpening Opened(WayBackRun&& run, const ConversionSettings& settings, const QString& fileName,
                  QStringList report) {
    // Finish takes the run as an rvalue, so nothing can be added to it after this call.
    WayBackResult result = std::move(run).Finish();
    GpxOpening opening;
    report << SystemReport(settings, result);
    // Which height the points came back with (what an export writes as Z).
    report << QStringLiteral("换算回的点的高程为%1。")
                  .arg(QString::fromUtf8(HeightKindName(PlaneHeightKind(settings)).data()));
    opening.report = report.join(u'\n');
    opening.listText = QString::fromStdString(result.text.Take());
    opening.wayBack = KeptWayBack(result, fileName);
    return opening;
}

// A whole list of points through the run: `feed` hands each to it. `what`
// names the file in a failure ("GPX文件“…”").
template <class Feed>
GpxOpening RunOver(const ConversionSettings& settings, const QString& fileName, const QString& what,
                   QStringList report, Feed&& feed) {
    // Start either returns a run or a message. A thrown exception is shown with `what` as a
    // prefix, while a returned message is shown as it stands.
    std::variant<std::unique_ptr<WayBackRun>, std::string> started;
    try {
        started = WayBackRun::Start(settings);
    } catch (const std::exception& error) {
        return Failed(QStringLiteral("无法换算%1：%2").arg(what, QString::fromUtf8(error.what())));
    }
    if (const auto* message = std::get_if<std::string>(&started)) {
        return Failed(QString::fromStdString(*message));
    }
    WayBackRun& run = *std::get<std::unique_ptr<WayBackRun>>(started);
    try {
        // An exception from any point abandons the whole opening, so the window never receives a
        // partial list.
        feed(run);
    } catch (const std::exception& error) {
        return Failed(QStringLiteral("无法换算%1：%2").arg(what, QString::fromUtf8(error.what())));
    }
    return Opened(std::move(run), settings, fileName, std::move(report));
}

}  // namespace

GpxOpening OpenWgsPointsForList(const std::vector<WgsPoint>& points, const QString& fileName,
                                const ConversionSettings& settings) {
    // An empty list fails before a run is started, so a settings error is never reported for it.
    if (points.empty()) {
        return Failed(QStringLiteral("文件“%1”中没有点。").arg(fileName));
    }
    QStringList report;
    report << QStringLiteral("打开文件：%1").arg(fileName);
    report << QStringLiteral("读入点 %1 个。").arg(points.size());
    // The lambda holds `points` by reference. This is sound because RunOver calls it before it
    // returns.
    return RunOver(settings, fileName, QStringLiteral("文件“%1”").arg(fileName), std::move(report),
                   [&points](WayBackRun& run) {
                       for (const WgsPoint& point : points) {
                           run.Add(point.name, point.latitude, point.longitude, point.height);
                       }
                   });
}

QString MeridianText(double degrees) {
    // Rounding to hundredths of a second before splitting lets a carry roll into the minutes and
    // degrees. Example: 111.504305556 × 360000 gives 40141550; d = 111, the remainder 181550 gives
    // m = 30 and s = 15.5, so the result is 111°30′15.5″.
    const double hundredths = std::round(std::fabs(degrees) * 360000.0);
    const double d = std::floor(hundredths / 360000.0);
    const double m = std::floor((hundredths - d * 360000.0) / 6000.0);
    const double s = (hundredths - d * 360000.0 - m * 6000.0) / 100.0;
    QString text = (degrees < 0 ? QStringLiteral("-") : QString()) +
                   QString::number(static_cast<long long>(d)) + QStringLiteral("°");
    // Minutes are printed whenever seconds are, even when zero, as in 111°0′15.5″.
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
        // Only GpxReadError is turned into a failure here; other exceptions propagate to the
        // caller.
        read = ReadGpx(bytes);
    } catch (const GpxReadError& error) {
        return Failed(QStringLiteral("无法读取GPX文件“%1”：%2")
                          .arg(fileName, QString::fromUtf8(error.what())));
    }
    const KindCounts kinds = CountKinds(read);
    std::vector<GpxPoint> points = WithoutRepeatedRoutePoints(std::move(read));
    // The emptiness check comes after repeats are dropped, so it applies to the points that would
    // be listed.
    if (points.empty()) {
        return Failed(QStringLiteral("GPX文件“%1”中没有航点、航线点或航迹点。").arg(fileName));
    }
    GpxCounts counts;
    counts.waypoints = static_cast<std::size_t>(kinds.waypoints);
    counts.routePoints = static_cast<std::size_t>(kinds.routePoints);
    counts.trackPoints = static_cast<std::size_t>(kinds.trackPoints);
    QStringList report = KindsReport(fileName, counts, points.size());

    return RunOver(settings, fileName, QStringLiteral("GPX文件“%1”").arg(fileName),
                   std::move(report), [&points](WayBackRun& run) {
                       for (const GpxPoint& point : points) {
                           run.Add(point.name, point.latitude, point.longitude, point.elevation);
                       }
                   });
}

GpxOpening OpenGpxFileForList(QIODevice& file, const QString& fileName,
                              const ConversionSettings& settings,
                              const GpxOpeningProgress& progress) {
    // 256 << 10 = 262144 bytes, which is 256 KiB per read.
    constexpr qint64 kPiece = qint64{256} << 10;
    // One run for every branch; a settings error is told once the file has
    // been read (a file that does not read is named first).
    std::variant<std::unique_ptr<WayBackRun>, std::string> started;
    // runError holds either Start's exception text or the first Add failure. Once it is set, later
    // points are still counted but no longer added.
    std::optional<std::string> runError;
    try {
        started = WayBackRun::Start(settings);
    } catch (const std::exception& error) {
        runError = error.what();
    }
    // run stays null when Start threw or returned a message.
    WayBackRun* run = nullptr;
    if (auto* made = std::get_if<std::unique_ptr<WayBackRun>>(&started)) {
        run = made->get();
    }
    // Each point goes into the list as it is read: no list of points is kept.
    std::size_t handedOver = 0;
    GpxPointStream stream([&](const GpxPoint& point) {
        // Counting happens even without a usable run, so a file with no points is reported before
        // any settings error.
        ++handedOver;
        if (run != nullptr && !runError) {
            try {
                run->Add(point.name, point.latitude, point.longitude, point.elevation);
            } catch (const std::exception& error) {
                runError = error.what();
            }
        }
    });
    const qint64 total = file.size();
    QByteArray piece;
    try {
        for (;;) {
            // An empty read ends the loop, whether it came from end of file or from a read error.
            piece = file.read(kPiece);
            if (piece.isEmpty()) {
                break;
            }
            stream.Feed(piece.constData(), static_cast<std::size_t>(piece.size()));
            // The progress callback is told after each piece. Returning false discards the run and
            // everything read so far.
            if (progress && !progress(file.pos(), total)) {
                GpxOpening cancelled;
                cancelled.cancelled = true;
                return cancelled;
            }
        }
        // Finish sits inside the try, so its read and order errors are handled like those from
        // Feed.
        stream.Finish();
    } catch (const GpxReadError& error) {
        return Failed(QStringLiteral("无法读取GPX文件“%1”：%2")
                          .arg(fileName, QString::fromUtf8(error.what())));
    } catch (const GpxOrderError&) {
        // Outside the schema's order: the whole file at once.
        if (!file.seek(0)) {
            // The fallback rereads from byte 0, so a device that cannot seek fails with its own
            // error string.
            return Failed(
                QStringLiteral("无法读取GPX文件“%1”：%2").arg(fileName, file.errorString()));
        }
        // This starts a fresh run and drops the one already fed. Progress is not reported while
        // the whole file is reread.
        return OpenGpxForList(file.readAll(), fileName, settings);
    }
    // Errors are reported in this order: no points, then Start's message, then the exception text.
    if (handedOver == 0) {
        return Failed(QStringLiteral("GPX文件“%1”中没有航点、航线点或航迹点。").arg(fileName));
    }
    if (const auto* message = std::get_if<std::string>(&started)) {
        return Failed(QString::fromStdString(*message));
    }
    if (runError) {
        return Failed(QStringLiteral("无法换算GPX文件“%1”：%2")
                          .arg(fileName, QString::fromUtf8(runError->c_str())));
    }
    const GpxCounts& counts = stream.counts();
    // handedOver is the number of points the run received, and KindsReport compares it with the
    // stream's counts per kind.
    return Opened(std::move(*run), settings, fileName, KindsReport(fileName, counts, handedOver));
}

}  // namespace wayfrel
