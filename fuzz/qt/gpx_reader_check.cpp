// The GPX reader: any bytes either read or stop with a GpxReadError (no other
// failure, nothing expanded from a DTD); every point read has a name and
// coordinates in range; and the point-by-point reading, fed in pieces split
// anywhere, hands over exactly what reading the whole and leaving out the
// repeating route points gives (or says the order needs the whole), with the
// same message when it stops.
#include <QByteArray>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/qt/qt_harnesses.h"
#include "io/gpx_reader.h"

namespace wayfrel::fuzz::gpx_reader {
namespace {

bool SamePoint(const GpxPoint& a, const GpxPoint& b) {
    return a.name == b.name && a.latitude == b.latitude && a.longitude == b.longitude &&
           a.elevation == b.elevation && a.kind == b.kind;
}

// A message without expat's reason after "不是有效的XML：".
std::string WithoutXmlReason(const std::string& message) {
    static const std::string kBrokenXml = "不是有效的XML：";
    const std::size_t at = message.find(kBrokenXml);
    return at == std::string::npos ? message : message.substr(0, at + kBrokenXml.size());
}

}  // namespace

int Check(const uint8_t* data, std::size_t size) {
    // The first byte chooses where the pieces are cut; the rest is the file.
    const std::size_t step = size == 0 ? 1 : 1 + data[0] % 61;
    const QByteArray document(reinterpret_cast<const char*>(data + (size > 0 ? 1 : 0)),
                              static_cast<qsizetype>(size > 0 ? size - 1 : 0));

    std::optional<std::vector<GpxPoint>> whole;
    std::string wholeError;
    try {
        whole = WithoutRepeatedRoutePoints(ReadGpx(document));
    } catch (const GpxReadError& error) {
        wholeError = error.what();
        WAYFREL_REQUIRE(error.line() >= 1, wholeError);
        WAYFREL_REQUIRE(!wholeError.empty(), "");
    }
    if (whole) {
        for (const GpxPoint& p : *whole) {
            WAYFREL_REQUIRE(!p.name.empty(), "a point without a name");
            WAYFREL_REQUIRE(std::fabs(p.latitude) <= 90 && std::fabs(p.longitude) <= 180, p.name);
            WAYFREL_REQUIRE(!p.elevation || std::isfinite(*p.elevation), p.name);
        }
    }
    if (document.contains("<!ENTITY")) {
        WAYFREL_REQUIRE(!whole || !document.contains("<!DOCTYPE"), "an entity was read");
    }

    std::vector<GpxPoint> streamed;
    std::string streamError;
    bool outOfOrder = false;
    GpxPointStream stream([&](const GpxPoint& point) { streamed.push_back(point); });
    try {
        for (qsizetype at = 0; at < document.size(); at += static_cast<qsizetype>(step)) {
            stream.Feed(
                document.constData() + at,
                std::min<std::size_t>(step, static_cast<std::size_t>(document.size() - at)));
        }
        stream.Finish();
    } catch (const GpxReadError& error) {
        streamError = error.what();
    } catch (const GpxOrderError&) {
        outOfOrder = true;
    }
    if (outOfOrder) {
        return 0;
    }
    if (!whole) {
        // Expat's own reason for broken XML may differ with where the pieces
        // were cut inside the broken token; the line and our wording may not.
        WAYFREL_REQUIRE(WithoutXmlReason(streamError) == WithoutXmlReason(wholeError),
                        streamError + " | " + wholeError);
        return 0;
    }
    WAYFREL_REQUIRE(streamError.empty(), streamError);
    WAYFREL_REQUIRE(streamed.size() == whole->size(), std::to_string(streamed.size()));
    for (std::size_t i = 0; i < streamed.size(); ++i) {
        WAYFREL_REQUIRE(SamePoint(streamed[i], (*whole)[i]), streamed[i].name);
    }
    const GpxCounts& counts = stream.counts();
    WAYFREL_REQUIRE(
        counts.waypoints + counts.routePoints + counts.trackPoints - counts.repeatedRoutePoints ==
            streamed.size(),
        "counts");
    return 0;
}

}  // namespace wayfrel::fuzz::gpx_reader
