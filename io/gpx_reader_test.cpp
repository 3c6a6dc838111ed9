/*
 * Tests GPX reading. ReadGpx turns a whole document into GpxPoint values in document order, naming
 * the points that have no name, and throws GpxReadError with a line number on bad input.
 * WithoutRepeatedRoutePoints drops route points that repeat a waypoint. GpxPointStream gives the
 * same points from pieces fed in turn and then Finish, and throws GpxOrderError on documents
 * outside the schema's order. LooksLikeGpx and FirstElementName inspect only the start of a
 * document. Two tests read the sample-bj54.gpx fixture under WAYFREL_FIXTURES_DIR.
 */
#include "gpx_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <optional>
#include <string>
#include <vector>

namespace wayfrel {
namespace {

using Kind = GpxPointKind;

// One expected point: elevation is nullopt where the point has no <ele>, and every field, the
// doubles included, is compared exactly.
struct Expected {
    std::string name;
    double latitude;
    double longitude;
    std::optional<double> elevation;
    Kind kind;
};

// ASSERT_EQ on the sizes returns from the function on a mismatch, so the loop never indexes past
// the shorter vector; each failure is tagged with its index.
void ExpectPoints(const std::vector<GpxPoint>& points, const std::vector<Expected>& expected) {
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].name, expected[i].name) << i;
        EXPECT_EQ(points[i].latitude, expected[i].latitude) << i;
        EXPECT_EQ(points[i].longitude, expected[i].longitude) << i;
        EXPECT_EQ(points[i].elevation, expected[i].elevation) << i;
        EXPECT_EQ(points[i].kind, expected[i].kind) << i;
    }
}

TEST(ReadGpx, WaypointsRoutesAndTracksWithTheirNames) {
    // Covers what is not a point (the metadata name and an extension's name), the trimming of
    // names and the fallback names; the list below is in document order, not grouped by kind.
    const QByteArray gpx = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx xmlns="http://www.topografix.com/GPX/1/1" xmlns:x="urn:other" version="1.1" creator="t">
  <metadata><name>not a point</name></metadata>
  <wpt lat="31.625215" lon="110.339931"><ele>2580.5</ele><name> 4+01 </name>
    <extensions><x:name>ignored</x:name></extensions></wpt>
  <wpt lat="-12.5" lon="-77.25"><name>  </name></wpt>
  <rte><name>route</name>
    <rtept lat="30" lon="114"/>
    <rtept lat="30.1" lon="114.1"><name>R</name><ele>12</ele></rtept>
  </rte>
  <trk><name>边界</name>
    <trkseg><trkpt lat="35" lon="117"><ele>100</ele></trkpt><trkpt lat="35.1" lon="117.1"/></trkseg>
    <trkseg><trkpt lat="35.2" lon="117.2"><name>X</name></trkpt><trkpt lat="35.3" lon="117.3"/></trkseg>
  </trk>
  <trk><trkseg><trkpt lat="36" lon="118"/></trkseg></trk>
  <wpt lat="1" lon="2"/>
</gpx>
)";
    // Unnamed waypoints and route points share one running count: the blank-named waypoint is P1,
    // the unnamed rtept P2 and the last wpt P3. Unnamed track points take the track's name and
    // their position across all its segments, so 35.3 is 边界-4 though it is second in its segment,
    // and X keeps its own name; an unnamed track is T plus its track number, giving T2-1.
    ExpectPoints(ReadGpx(gpx), {
                                   {"4+01", 31.625215, 110.339931, 2580.5, Kind::kWaypoint},
                                   {"P1", -12.5, -77.25, std::nullopt, Kind::kWaypoint},
                                   {"P2", 30, 114, std::nullopt, Kind::kRoutePoint},
                                   {"R", 30.1, 114.1, 12, Kind::kRoutePoint},
                                   {"边界-1", 35, 117, 100, Kind::kTrackPoint},
                                   {"边界-2", 35.1, 117.1, std::nullopt, Kind::kTrackPoint},
                                   {"X", 35.2, 117.2, std::nullopt, Kind::kTrackPoint},
                                   {"边界-4", 35.3, 117.3, std::nullopt, Kind::kTrackPoint},
                                   {"T2-1", 36, 118, std::nullopt, Kind::kTrackPoint},
                                   {"P3", 1, 2, std::nullopt, Kind::kWaypoint},
                               });
}

// GPX 1.0 elements such as time, sym and speed are passed over; a document with no namespace reads
// as GPX, but elements of another namespace are not points.
TEST(ReadGpx, Gpx10AndNoNamespace) {
    const QByteArray gpx10 = R"(<?xml version="1.0"?>
<gpx version="1.0" creator="t" xmlns="http://www.topografix.com/GPX/1/0">
<time>2009-03-31T08:56:16Z</time>
<wpt lat="22.3" lon="114.17"><ele>30</ele><name>HK</name><sym>Flag</sym></wpt>
<trk><name>t</name><trkseg><trkpt lat="22.31" lon="114.18"><ele>31</ele><time>2009-03-31T08:56:17Z</time><speed>1.5</speed></trkpt></trkseg></trk>
</gpx>)";
    ExpectPoints(ReadGpx(gpx10), {{"HK", 22.3, 114.17, 30, Kind::kWaypoint},
                                  {"t-1", 22.31, 114.18, 31, Kind::kTrackPoint}});

    const QByteArray bare = R"(<gpx><wpt lat="1.5" lon="2.5"/></gpx>)";
    ExpectPoints(ReadGpx(bare), {{"P1", 1.5, 2.5, std::nullopt, Kind::kWaypoint}});

    // Points of another namespace are not GPX points.
    const QByteArray foreign =
        R"(<gpx xmlns="http://www.topografix.com/GPX/1/1" xmlns:o="urn:o"><o:wpt lat="1" lon="2"/></gpx>)";
    EXPECT_TRUE(ReadGpx(foreign).empty());
}

// A malformed document, the line its error must name and a part its message must contain.
struct BrokenCase {
    const char* document;
    long long line;
    const char* messagePart;
};

TEST(ReadGpx, MalformedFilesAreNamedErrors) {
    const BrokenCase cases[] = {
        {"", 1, "没有任何元素"},
        {"<?xml version=\"1.0\"?>\n<!-- nothing -->\n", 3, "没有任何元素"},
        {"<gpx>\n<wpt lat=\"1\" lon=\"2\">\n</gpx>", 3, "不是有效的XML"},
        {"<gpx>\n<wpt lat=\"1\" lon=\"2\"/>\n", 3, "文件提前结束"},
        {"<?xml version=\"1.0\"?>\n<kml><wpt lat=\"1\" lon=\"2\"/></kml>", 2, "根元素是<kml>"},
        {"<gpx>\n\n<wpt lon=\"2\"/></gpx>", 3, "缺少纬度（lat）"},
        {"<gpx>\n<wpt lat=\"1\"/></gpx>", 2, "缺少经度（lon）"},
        {"<gpx>\n<wpt lat=\"north\" lon=\"2\"/></gpx>", 2, "纬度“north”不是数字"},
        {"<gpx>\n<wpt lat=\"1,5\" lon=\"2\"/></gpx>", 2, "纬度“1,5”不是数字"},
        {"<gpx>\n<wpt lat=\"nan\" lon=\"2\"/></gpx>", 2, "不是数字"},
        {"<gpx>\n<wpt lat=\"91\" lon=\"2\"/></gpx>", 2, "纬度91超出范围"},
        {"<gpx>\n<wpt lat=\"1\" lon=\"-180.5\"/></gpx>", 2, "经度-180.5超出范围"},
        {"<gpx><wpt lat=\"1\" lon=\"2\">\n\n<ele>high</ele></wpt></gpx>", 3, "高程“high”不是数字"},
        {"<gpx><wpt lat=\"1\" lon=\"2\"/></gpx><gpx/>", 1, "不是有效的XML"},
        {"4+01,3500532,437330\r\n", 1, "不是有效的XML"},
    };
    for (const BrokenCase& c : cases) {
        // Built with an explicit length, so the empty case gives an empty array.
        const QByteArray document(c.document, static_cast<qsizetype>(std::strlen(c.document)));
        try {
            ReadGpx(document);
            // Reached only if ReadGpx returned instead of throwing.
            ADD_FAILURE() << "no error for: " << c.document;
        } catch (const GpxReadError& e) {
            EXPECT_EQ(e.line(), c.line) << c.document << "\n" << e.what();
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos)
                << c.document << "\n"
                << e.what();
            // The message must carry the same line number in its own wording, not only in
            // e.line().
            EXPECT_NE(std::string(e.what()).find("第" + std::to_string(c.line) + "行"),
                      std::string::npos)
                << e.what();
        }
    }
}

// Wayfrel's own files hold every point twice, as waypoint and as route point.
TEST(ReadGpx, OwnFileGivesEachPointOnce) {
    QFile file(QStringLiteral(WAYFREL_FIXTURES_DIR "/sample-bj54.gpx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<GpxPoint> all = ReadGpx(file.readAll());
    // 30 points: 15 waypoints, then the same 15 as route points, so index 15 is the first route
    // point.
    ASSERT_EQ(all.size(), 30u);
    EXPECT_EQ(all[0].name, "4+01");
    EXPECT_EQ(all[0].latitude, 31.625215);
    EXPECT_EQ(all[0].longitude, 110.339931);
    EXPECT_EQ(all[15].kind, Kind::kRoutePoint);

    // Only route points that match an earlier waypoint in both position and name are dropped,
    // which leaves the 15 waypoints.
    const std::vector<GpxPoint> once = WithoutRepeatedRoutePoints(all);
    ASSERT_EQ(once.size(), 15u);
    for (const GpxPoint& p : once) {
        EXPECT_EQ(p.kind, Kind::kWaypoint);
    }
    // A route point at another place, or under another name, stays.
    std::vector<GpxPoint> moved = all;
    moved[16].latitude += 1e-6;
    moved[17].name = "other";
    // One route point moved by 1e-6 of a degree and another renamed no longer match, so 15 + 2 =
    // 17 remain.
    EXPECT_EQ(WithoutRepeatedRoutePoints(moved).size(), 17u);
}

TEST(LooksLikeGpx, TellsGpxFromPointLists) {
    // True only when the first element is gpx, after an optional byte-order mark, declaration and
    // comments; KML, a gpx tag after a line of text, and empty input are false.
    const std::pair<const char*, bool> cases[] = {
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- c --><gpx version=\"1.1\">", true},
        {"<gpx xmlns=\"http://www.topografix.com/GPX/1/0\"></gpx>", true},
        {"<kml></kml>", false},
        {"4+01,3500532,437330\r\n4+02,3500386,437366", false},
        {"name,lat,lon\n<gpx>", false},
        {"", false},
    };
    for (const auto& [text, gpx] : cases) {
        EXPECT_EQ(LooksLikeGpx(QByteArrayView(text)), gpx) << text;
    }
}

// Documents that declare entities are refused before anything is expanded,
// whatever their size; a byte that is not UTF-8 is named as such.
TEST(ReadGpx, EntityDeclarationsAndBrokenUtf8AreNamed) {
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n<!ENTITY a \"" +
                       std::string(4000, 'x') + "\">\n]>\n<gpx>";
    for (int i = 0; i < 20000; ++i) {
        bomb += "<wpt lat=\"1\" lon=\"2\"><name>&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;</name></wpt>";
    }
    bomb += "</gpx>";
    // The parameter entity shows that any entity declaration is refused, not only large ones; a
    // 0xE9 byte in a document with no declared encoding fails as UTF-8 on its line, and a declared
    // GB2312 is refused as unreadable.
    const struct {
        std::string document;
        long long line;
        const char* messagePart;
    } cases[] = {
        {bomb, 3, "GPX文件含有DTD实体声明，不予读取"},
        {"<!DOCTYPE gpx [<!ENTITY % p \"x\">]><gpx/>", 1, "GPX文件含有DTD实体声明，不予读取"},
        {"<gpx>\n<wpt lat=\"1\" lon=\"2\"><name>Caf\xe9</name></wpt></gpx>", 2,
         "不是有效的UTF-8编码"},
        {"<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<gpx/>", 1, "编码“GB2312”无法读取"},
    };
    for (const auto& c : cases) {
        try {
            ReadGpx(QByteArray::fromStdString(c.document));
            ADD_FAILURE() << "no error for: " << c.document.substr(0, 80);
        } catch (const GpxReadError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
    // A DOCTYPE without entities is only passed over; ISO-8859-1 declared reads.
    EXPECT_EQ(ReadGpx("<!DOCTYPE gpx><gpx><wpt lat=\"1\" lon=\"2\"/></gpx>").size(), 1u);
    // Under the declared ISO-8859-1 the byte 0xE9 is é, handed back as its UTF-8 bytes C3 A9.
    const auto latin = ReadGpx(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><gpx><wpt lat=\"1\" "
        "lon=\"2\"><name>Caf\xe9</name></wpt></gpx>");
    ASSERT_EQ(latin.size(), 1u);
    EXPECT_EQ(latin[0].name, "Caf\xc3\xa9");
}

// Point by point in pieces of any size: what ReadGpx and
// WithoutRepeatedRoutePoints give, with the same counts; documents outside
// the schema's order are handed back to the whole reading.
TEST(GpxPointStream, GivesWhatTheWholeReadingGivesInAnyPieces) {
    QFile file(QStringLiteral(WAYFREL_FIXTURES_DIR "/sample-bj54.gpx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray own = file.readAll();
    // The unnamed waypoint becomes P1, so the named route point P1 at the same place repeats it;
    // the tracks give a trimmed name, two segments and an unnamed second track.
    const QByteArray tracks =
        "<gpx><wpt lat=\"1\" lon=\"2\"/><rte><rtept lat=\"1\" lon=\"2\"><name>P1</name></rtept>"
        "<rtept lat=\"3\" lon=\"4\"/></rte><trk><name> walk </name><trkseg><trkpt lat=\"5\" "
        "lon=\"6\"/><trkpt lat=\"5\" lon=\"7\"><name>x</name></trkpt></trkseg><trkseg><trkpt "
        "lat=\"5\" lon=\"8\"/></trkseg></trk><trk><trkseg><trkpt lat=\"9\" lon=\"9\"><ele> 12.5 "
        "</ele></trkpt></trkseg></trk></gpx>";
    for (const QByteArray& document : {own, tracks}) {
        const std::vector<GpxPoint> expected = WithoutRepeatedRoutePoints(ReadGpx(document));
        // Pieces of 1 and 7 bytes split tags, names and numbers midway; 1 << 20 bytes is larger
        // than the whole tracks document.
        for (const qsizetype piece : {qsizetype{1}, qsizetype{7}, qsizetype{1 << 20}}) {
            std::vector<GpxPoint> got;
            // The callback gets each point as the stream recognises it; got is compared with the
            // whole reading after Finish.
            GpxPointStream stream([&](const GpxPoint& p) { got.push_back(p); });
            for (qsizetype at = 0; at < document.size(); at += piece) {
                const QByteArray part = document.mid(at, piece);
                stream.Feed(part.constData(), static_cast<std::size_t>(part.size()));
            }
            stream.Finish();
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].name, expected[i].name);
                EXPECT_EQ(got[i].latitude, expected[i].latitude);
                EXPECT_EQ(got[i].longitude, expected[i].longitude);
                EXPECT_EQ(got[i].elevation, expected[i].elevation);
            }
            const GpxCounts& counts = stream.counts();
            // The counts add up to what was emitted: every point read, less the route points
            // dropped as repeats.
            EXPECT_EQ(counts.waypoints + counts.routePoints + counts.trackPoints -
                          counts.repeatedRoutePoints,
                      got.size());
        }
    }
    // In the whole reading the track name is trimmed to walk, the third track point is walk-3
    // because x holds position 2, and the unnamed second track gives T2-1.
    EXPECT_EQ(ReadGpx(tracks)[3].name, "walk-1");
    EXPECT_EQ(ReadGpx(tracks)[5].name, "walk-3");
    EXPECT_EQ(ReadGpx(tracks)[6].name, "T2-1");

    // A route before a waypoint, or a track's name after its segment, breaks the order the stream
    // needs; the throw may come from Feed or from Finish, so both sit inside EXPECT_THROW.
    for (const char* outOfOrder :
         {"<gpx><rte><rtept lat=\"1\" lon=\"2\"/></rte><wpt lat=\"1\" lon=\"2\"/></gpx>",
          "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg><name>late</name></trk></gpx>"}) {
        GpxPointStream stream(nullptr);
        EXPECT_THROW(
            {
                stream.Feed(outOfOrder, std::strlen(outOfOrder));
                stream.Finish();
            },
            GpxOrderError)
            << outOfOrder;
    }
}

// More waypoints than the register holds in memory (the rest in its
// temporary file): a route through them in order, then out of order (the
// first, one from the middle, the last), a point that repeats none, and the
// order taken up again, each recognised as the whole reading does.
TEST(GpxPointStream, RecognisesRepeatsBeyondThePiecesInMemory) {
    constexpr int kWaypoints = 300000;
    QByteArray document = "<gpx>";
    const auto point = [&](const char* element, int i) {
        document += QByteArray("<") + element + " lat=\"" + QByteArray::number(20 + i * 1e-5) +
                    "\" lon=\"110\"><name>P" + QByteArray::number(i) + "</name></" + element + ">";
    };
    for (int i = 0; i < kWaypoints; ++i) {
        point("wpt", i);
    }
    document += "<rte>";
    for (int i = 0; i < kWaypoints; ++i) {
        point("rtept", i);
    }
    for (const int i : {0, 150001, kWaypoints - 1, kWaypoints, 7, 8}) {
        point("rtept", i);
    }
    document += "</rte></gpx>";
    const std::vector<GpxPoint> expected = WithoutRepeatedRoutePoints(ReadGpx(document));
    // Only route point P300000 repeats no waypoint, so the 300000 waypoints plus that one remain.
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kWaypoints) + 1);
    std::vector<GpxPoint> got;
    GpxPointStream stream([&](const GpxPoint& p) { got.push_back(p); });
    // Fed in 1 MiB pieces, as a file would be read.
    constexpr qsizetype kPiece = 1 << 20;
    for (qsizetype at = 0; at < document.size(); at += kPiece) {
        const QByteArray part = document.mid(at, kPiece);
        stream.Feed(part.constData(), static_cast<std::size_t>(part.size()));
    }
    stream.Finish();
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(got.back().name, "P" + std::to_string(kWaypoints));
    // Repeats: the 300000 route points in order, plus five more for 0, 150001, 299999, 7 and 8.
    EXPECT_EQ(stream.counts().repeatedRoutePoints, static_cast<std::size_t>(kWaypoints) + 5);
}

// Gives the first element's qualified name with its prefix kept, or nothing. endsEarly is true
// when the text runs out inside the prolog (the unclosed comment) and false when the text is not
// XML at all, as with a point list.
TEST(FirstElementName, NamesTheFirstElementOrSaysMoreIsNeeded) {
    bool endsEarly = false;
    EXPECT_EQ(FirstElementName("<?xml version=\"1.0\"?>\n<kml xmlns=\"x\">", &endsEarly), "kml");
    EXPECT_EQ(FirstElementName("<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\">"), "g:gpx");
    EXPECT_FALSE(FirstElementName("<?xml version=\"1.0\"?>\n<!-- a long", &endsEarly));
    EXPECT_TRUE(endsEarly);
    EXPECT_FALSE(FirstElementName("K1,31.6,110.3", &endsEarly));
    EXPECT_FALSE(endsEarly);
}

}  // namespace
}  // namespace wayfrel
