/*
 * Checks the KML document byte for byte for a two-point run, then checks that a one-point run and
 * a Chinese run show escaped names, folded longitudes and, for one point, no line.
 */
#include "formats/kml_document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/wgs84_run.h"

namespace wayfrel {
namespace {

// The lists given to it read as name, latitude, longitude, as the expected coordinates show:
// "P1,30.5,114.25" gives 114.250000,30.500000.
const auto RunOf = testing_support::Wgs84RunOf;

TEST(KmlDocumentTest, TwoPointsByteForByte) {
    EXPECT_EQ(KmlDocument(RunOf("P1,30.5,114.25\r\nP2,30.6,114.35\r\n")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
              "<Document>\n"
              "<name>P1 TO P2</name>\n"
              "<Placemark><name>P1</name><Point><coordinates>114.250000,30.500000"
              "</coordinates></Point></Placemark>\n"
              "<Placemark><name>P2</name><Point><coordinates>114.350000,30.600000"
              "</coordinates></Point></Placemark>\n"
              "<Placemark><name>P1 TO P2</name>\n"
              "<LineString><tessellate>1</tessellate><coordinates>114.250000,30.500000 "
              "114.350000,30.600000</coordinates></LineString></Placemark>\n"
              "</Document>\n"
              "</kml>\n");
}

// Names are escaped as in the GPX document; longitudes fold and 180 reads -180
// as there; one point makes no line.
TEST(KmlDocumentTest, NamesAndCoordinatesAsTheGpxWritesThem) {
    // Longitude 180 comes out as -180.000000, the escaped name stands on both sides of " TO ", and
    // with a single point there is no LineString.
    const std::string one = KmlDocument(RunOf("A&<b>',30.5,180"));
    EXPECT_THAT(one, testing::HasSubstr("<name>A&amp;&lt;b&gt;' TO A&amp;&lt;b&gt;'</name>"));
    EXPECT_THAT(one,
                testing::HasSubstr(
                    "<name>A&amp;&lt;b&gt;'</name><Point><coordinates>-180.000000,30.500000<"));
    EXPECT_THAT(one, testing::Not(testing::HasSubstr("LineString")));

    // The run folds longitude 190 to -170.000000; the first and last names build the route name
    // unescaped because they hold no markup.
    const std::string chinese = KmlDocument(RunOf("点一,-30.1,190\n点二,0,-0.5"));
    EXPECT_THAT(chinese, testing::HasSubstr("<name>点一 TO 点二</name>"));
    // The two positions in the line string are joined by one space, latitude 0 written 0.000000.
    EXPECT_THAT(chinese, testing::HasSubstr("-170.000000,-30.100000 -0.500000,0.000000<"));
}

}  // namespace
}  // namespace wayfrel
