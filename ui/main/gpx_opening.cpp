#include "gpx_opening.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>

#include "geodesy/ellipsoid.h"
#include "formats/plane_formats.h"
#include "run/plane_run.h"
#include "io/gpx_reader.h"
#include "text/number_field.h"

namespace wayfrel {
namespace {

const char* DatumName(const std::string& datum) {
    if (datum == "54") {
        return "BJ-54";
    }
    if (datum == "80") {
        return "XA-80";
    }
    if (datum == "2000") {
        return "CGCS2000";
    }
    return "WGS-84";
}

// The shortest text that reads back as the same double, "." always.
void AppendDegrees(std::string& out, double value) {
    char text[64];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    out.append(text, r.ptr);
}

std::string LatitudeLongitudeList(const std::vector<GpxPoint>& points) {
    std::string text;
    for (const GpxPoint& point : points) {
        text += ListSafeName(point.name);
        text += ',';
        AppendDegrees(text, point.latitude);
        text += ',';
        AppendDegrees(text, point.longitude);
        text += "\r\n";
    }
    return text;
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

// The reverse run's parameters from the window's boxes; the first that is no
// number is named in `error`.
bool ReadParameters(const GpxOpeningChoice& choice, ReverseParameters& parameters, double& height,
                    QString& error) {
    const auto number = [&](const char* label, const QString& text, double& value) {
        const std::optional<double> read = ReadNumberField(text.toStdString());
        if (!read && error.isEmpty()) {
            error = QStringLiteral("参数%1不是数字：“%2”").arg(QString::fromLatin1(label), text);
        }
        value = read.value_or(0.0);
        return read.has_value();
    };
    double lo = 0.0;
    if (choice.meridian == MeridianChoice::LoBox) {
        if (number("Lo", choice.lo, lo)) {
            parameters.lo = lo;
        }
    } else {
        parameters.zoneWidth =
            choice.meridian == MeridianChoice::Zone6 ? ZoneWidth::kSix : ZoneWidth::kThree;
    }
    parameters.zonePrefix = choice.zonePrefix;
    number("dx", choice.dx, parameters.dx);
    number("dy", choice.dy, parameters.dy);
    number("dz", choice.dz, parameters.dz);
    number("H", choice.h, height);
    return error.isEmpty();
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

QStringList PlaneReport(const GpxOpeningChoice& choice, const std::vector<double>& used) {
    QStringList meridians;
    for (const double meridian : used) {
        meridians << MeridianText(meridian);
    }
    const QString source = choice.meridian == MeridianChoice::LoBox ? QStringLiteral("Lo框")
                           : choice.meridian == MeridianChoice::Zone3
                               ? QStringLiteral("自动，3°带")
                               : QStringLiteral("自动，6°带");
    QStringList report;
    report << QStringLiteral("坐标系：%1，dx=%2 dy=%3 dz=%4")
                  .arg(QString::fromLatin1(DatumName(choice.datum)), choice.dx, choice.dy,
                       choice.dz);
    report << QStringLiteral("中央子午线：%1（%2）%3")
                  .arg(meridians.join(QStringLiteral("、")), source,
                       choice.zonePrefix ? QStringLiteral("，Y值前加带号") : QString());
    report << QStringLiteral("高程：GPX的ele，没有ele的点取H框的 %1 米。").arg(choice.h);
    report << QStringLiteral("左框中为平面坐标（编号,X,Y）；“生成GPX文件”可再转回WGS-84。");
    return report;
}

}  // namespace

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
                          const GpxOpeningChoice& choice) {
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

    GpxOpening opening;
    if (choice.datum == "84") {
        opening.listText = QString::fromStdString(LatitudeLongitudeList(points));
        report << QStringLiteral("坐标系：WGS-84，左框中为纬度B、经度L（度）。");
        opening.report = report.join(u'\n');
        return opening;
    }

    ReverseParameters parameters;
    double height = 0.0;
    QString parameterError;
    if (!ReadParameters(choice, parameters, height, parameterError)) {
        return Failed(parameterError);
    }
    std::vector<WgsPoint> wgs;
    wgs.reserve(points.size());
    for (GpxPoint& point : points) {
        wgs.push_back({std::move(point.name), point.latitude, point.longitude, point.elevation});
    }
    PlaneRunOutput output;
    try {
        output =
            RunToPlane(wgs, EllipsoidFor(choice.datum), parameters, height, PlaneFormat::kList);
    } catch (const std::exception& error) {
        return Failed(QStringLiteral("无法换算GPX文件“%1”：%2")
                          .arg(fileName, QString::fromUtf8(error.what())));
    }
    opening.listText = QString::fromStdString(output.text);
    report << PlaneReport(choice, output.meridians);
    opening.report = report.join(u'\n');
    return opening;
}

GpxOpening OpenGpxFileForList(QIODevice& file, const QString& fileName,
                              const GpxOpeningChoice& choice, const GpxOpeningProgress& progress) {
    constexpr qint64 kPiece = qint64{256} << 10;
    const bool wgs84 = choice.datum == "84";
    ReverseParameters parameters;
    double height = 0.0;
    QString parameterError;
    std::optional<PlaneRunWriter> writer;
    std::optional<std::string> runError;
    if (!wgs84 && ReadParameters(choice, parameters, height, parameterError)) {
        try {
            writer.emplace(EllipsoidFor(choice.datum), parameters, height, PlaneFormat::kList);
        } catch (const std::exception& error) {
            runError = error.what();
        }
    }
    // Each point goes into the list as it is read: no list of points is kept.
    std::string degrees;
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
            return Failed(QStringLiteral("无法读取GPX文件“%1”：%2").arg(fileName, file.errorString()));
        }
        return OpenGpxForList(file.readAll(), fileName, choice);
    }
    if (handedOver == 0) {
        return Failed(QStringLiteral("GPX文件“%1”中没有航点、航线点或航迹点。").arg(fileName));
    }
    const GpxCounts& counts = stream.counts();
    QStringList report = KindsReport(fileName, counts, handedOver);
    GpxOpening opening;
    if (wgs84) {
        opening.listText = QString::fromStdString(degrees);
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
    opening.listText = QString::fromStdString(writer->TakeText());
    report << PlaneReport(choice, writer->meridians());
    opening.report = report.join(u'\n');
    return opening;
}

}  // namespace wayfrel
