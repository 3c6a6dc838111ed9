#include "gpx_reader.h"

#include <QString>
#include <QStringView>
#include <QXmlStreamReader>
#include <cmath>
#include <set>
#include <string_view>
#include <tuple>

namespace wayfrel {
namespace {

constexpr QStringView kGpx10 = u"http://www.topografix.com/GPX/1/0";
constexpr QStringView kGpx11 = u"http://www.topografix.com/GPX/1/1";

bool InGpxNamespace(const QXmlStreamReader& xml) {
    const QStringView ns = xml.namespaceUri();
    return ns.isEmpty() || ns == kGpx10 || ns == kGpx11;
}

bool Is(const QXmlStreamReader& xml, QStringView localName) {
    return xml.name() == localName && InGpxNamespace(xml);
}

QString Line(long long line) {
    return QString::number(line);
}

// Appending rather than operator+ keeps GCC 12's -Wrestrict false alarm away.
std::string Numbered(std::string_view prefix, std::size_t number) {
    std::string name(prefix);
    name += std::to_string(number);
    return name;
}

[[noreturn]] void Fail(const QString& message, long long line) {
    throw GpxReadError(message.toStdString(), line);
}

class Reader {
  public:
    explicit Reader(const QByteArray& document) : xml_(document) {}

    std::vector<GpxPoint> Read() {
        if (!NextStartElement()) {
            // An empty or comment-only file ends "prematurely" for Qt; say what it lacks.
            if (xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
                FailIfBroken();
            }
            Fail(QStringLiteral("GPX文件中没有任何元素（第%1行）").arg(Line(xml_.lineNumber())),
                 xml_.lineNumber());
        }
        if (xml_.name() != u"gpx") {
            Fail(QStringLiteral("文件不是GPX文件：第%1行的根元素是<%2>，不是<gpx>")
                     .arg(Line(xml_.lineNumber()), xml_.qualifiedName().toString()),
                 xml_.lineNumber());
        }
        while (NextChild()) {
            if (Is(xml_, u"wpt")) {
                ReadPoint(GpxPointKind::kWaypoint, nullptr);
            } else if (Is(xml_, u"rte")) {
                ReadRoute();
            } else if (Is(xml_, u"trk")) {
                ReadTrack();
            } else {
                Skip();
            }
        }
        // Anything after the root element must still be well-formed.
        while (!xml_.atEnd()) {
            xml_.readNext();
        }
        FailIfBroken();
        return std::move(points_);
    }

  private:
    // Moves to the next start element of the document; false at its end.
    bool NextStartElement() {
        while (!xml_.atEnd()) {
            if (xml_.readNext() == QXmlStreamReader::StartElement) {
                return true;
            }
        }
        return false;
    }

    // Moves to the next child element of the current element; false at the
    // current element's end.
    bool NextChild() {
        const bool found = xml_.readNextStartElement();
        FailIfBroken();
        return found;
    }

    void Skip() {
        xml_.skipCurrentElement();
        FailIfBroken();
    }

    void FailIfBroken() {
        if (xml_.hasError()) {
            const QString reason = xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError
                                       ? QStringLiteral("文件提前结束")
                                       : xml_.errorString();
            Fail(QStringLiteral("GPX文件第%1行不是有效的XML：%2")
                     .arg(Line(xml_.lineNumber()), reason),
                 xml_.lineNumber());
        }
    }

    double Number(QStringView text, const char* what, long long line) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value)) {
            Fail(QStringLiteral("GPX文件第%1行的%2“%3”不是数字")
                     .arg(Line(line), QString::fromUtf8(what), text.toString()),
                 line);
        }
        return value;
    }

    double Coordinate(const char* attribute, const char* what, double limit, long long line) {
        const QXmlStreamAttributes attributes = xml_.attributes();
        if (!attributes.hasAttribute(QLatin1StringView(attribute))) {
            Fail(QStringLiteral("GPX文件第%1行的点缺少%2（%3）")
                     .arg(Line(line), QString::fromUtf8(what), QString::fromLatin1(attribute)),
                 line);
        }
        const double value = Number(attributes.value(QLatin1StringView(attribute)), what, line);
        if (std::fabs(value) > limit) {
            Fail(QStringLiteral("GPX文件第%1行的%2%3超出范围（-%4至%4）")
                     .arg(Line(line), QString::fromUtf8(what), QString::number(value, 'g', 17),
                          QString::number(limit)),
                 line);
        }
        return value;
    }

    // Reads the current point element; `unnamed` collects the indices of
    // track points that still need their track's name.
    void ReadPoint(GpxPointKind kind, std::vector<std::size_t>* unnamed) {
        const long long line = xml_.lineNumber();
        GpxPoint point;
        point.kind = kind;
        point.latitude = Coordinate("lat", "纬度", 90.0, line);
        point.longitude = Coordinate("lon", "经度", 180.0, line);
        while (NextChild()) {
            if (Is(xml_, u"name")) {
                point.name = ReadText().toStdString();
            } else if (Is(xml_, u"ele")) {
                const long long eleLine = xml_.lineNumber();
                const QString text = ReadText();
                if (!text.isEmpty()) {
                    point.elevation = Number(text, "高程", eleLine);
                }
            } else {
                Skip();
            }
        }
        if (point.name.empty()) {
            if (unnamed != nullptr) {
                unnamed->push_back(points_.size());
            } else {
                point.name = Numbered("P", ++unnamedCount_);
            }
        }
        points_.push_back(std::move(point));
    }

    QString ReadText() {
        const QString text = xml_.readElementText(QXmlStreamReader::SkipChildElements);
        FailIfBroken();
        return text.trimmed();
    }

    void ReadRoute() {
        while (NextChild()) {
            if (Is(xml_, u"rtept")) {
                ReadPoint(GpxPointKind::kRoutePoint, nullptr);
            } else {
                Skip();
            }
        }
    }

    void ReadTrack() {
        ++trackCount_;
        const std::size_t first = points_.size();
        std::vector<std::size_t> unnamed;
        QString trackName;
        while (NextChild()) {
            if (Is(xml_, u"name")) {
                trackName = ReadText();
            } else if (Is(xml_, u"trkseg")) {
                while (NextChild()) {
                    if (Is(xml_, u"trkpt")) {
                        ReadPoint(GpxPointKind::kTrackPoint, &unnamed);
                    } else {
                        Skip();
                    }
                }
            } else {
                Skip();
            }
        }
        std::string prefix =
            trackName.isEmpty() ? Numbered("T", trackCount_) : trackName.toStdString();
        prefix += '-';
        for (std::size_t index : unnamed) {
            points_[index].name = Numbered(prefix, index - first + 1);
        }
    }

    QXmlStreamReader xml_;
    std::vector<GpxPoint> points_;
    int unnamedCount_ = 0;
    int trackCount_ = 0;
};

}  // namespace

std::vector<GpxPoint> ReadGpx(const QByteArray& document) {
    return Reader(document).Read();
}

bool LooksLikeGpx(QByteArrayView text) {
    // Qt 6.4 takes no view; raw data shares the caller's bytes without a copy.
    QXmlStreamReader xml(QByteArray::fromRawData(text.data(), text.size()));
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            return xml.name() == u"gpx";
        }
        if (token == QXmlStreamReader::Invalid) {
            return false;
        }
    }
    return false;
}

std::vector<GpxPoint> WithoutRepeatedRoutePoints(std::vector<GpxPoint> points) {
    std::set<std::tuple<std::string, double, double>> waypoints;
    for (const GpxPoint& p : points) {
        if (p.kind == GpxPointKind::kWaypoint) {
            waypoints.emplace(p.name, p.latitude, p.longitude);
        }
    }
    std::erase_if(points, [&](const GpxPoint& p) {
        return p.kind == GpxPointKind::kRoutePoint &&
               waypoints.contains({p.name, p.latitude, p.longitude});
    });
    return points;
}

}  // namespace wayfrel
