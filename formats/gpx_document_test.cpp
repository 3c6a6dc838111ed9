/*
 * Tests the text pieces of the legacy GPX writer and the builder that joins them: coordinates with
 * six rounded decimals, longitudes folding 180 to -180, names escaped for XML text, and a whole
 * document whose route point repeats the waypoint's middle part.
 */
#include "formats/gpx_document.h"

#include <gtest/gtest.h>

#include <string>

namespace wayfrel {
namespace {

std::string Coordinate(double value) {
    std::string text;
    AppendCoordinate(text, value);
    return text;
}

std::string Longitude(double value) {
    std::string text;
    AppendLongitude(text, value);
    return text;
}

// The cases cover rounding across whole degrees (89.9999996 gives 90.000000), tiny values rounding
// up to the last decimal, seven integer digits, and a value the double stores just below a half,
// which rounds down.
TEST(CoordinateTextTest, SixDecimalsRoundedFromTheDouble) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {30.5, "30.500000"},
        {-170, "-170.000000"},
        {114.2500004, "114.250000"},
        {1234567.1, "1234567.100000"},
        {0, "0.000000"},
        {0.0000005000001, "0.000001"},
        {-0.25, "-0.250000"},
        {89.9999996, "90.000000"},
        {31.6252154999, "31.625215"},
        // 30.1234565 is stored just below ...65, so the text follows the double
        {30.1234565, "30.123456"},
        {180, "180.000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Coordinate(c.value), c.text) << c.value;
    }
}

// The fold looks at the written text, not at the double: 179.9999996 rounds to 180.000000 first
// and is then written -180.000000, while 179.9999994 stays east and -180 is left as it is.
TEST(LongitudeTextTest, OneHundredEightyIsWrittenAsItsWesternTwin) {
    EXPECT_EQ(Longitude(180), "-180.000000");
    EXPECT_EQ(Longitude(179.9999996), "-180.000000");
    EXPECT_EQ(Longitude(179.9999994), "179.999999");
    EXPECT_EQ(Longitude(-180), "-180.000000");
    EXPECT_EQ(Longitude(-170), "-170.000000");
    EXPECT_EQ(Longitude(110.3399314), "110.339931");
}

// An existing entity such as "&amp;" is escaped again, because the writer does not look for
// entities; Chinese and empty names pass unchanged.
TEST(NameTextTest, EscapesMarkupAndKeepsApostrophes) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"4+01", "4+01"},       {"K1'", "K1'"},      {"A&B", "A&amp;B"}, {"<x>", "&lt;x&gt;"},
        {"&amp;", "&amp;amp;"}, {"'&'", "'&amp;'"}, {"点一", "点一"},   {"", ""},
    };
    for (const auto& c : cases) {
        std::string text;
        AppendName(text, c.name);
        EXPECT_EQ(text, c.text) << c.name;
    }
}

// Only the exact three bytes of U+FFFE or U+FFFF are replaced: another character led by 0xEF,
// U+FFFD itself and a sequence cut short after two bytes are all copied as they are.
TEST(NameTextTest, CharactersXmlCannotHoldBecomeReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        std::string name;
        std::string text;
    } cases[] = {
        {"a\x01"
         "b",
         "a" + replacement + "b"},
        {std::string("\0", 1), replacement},
        {"\x1F", replacement},
        {"x\xEF\xBF\xBEy\xEF\xBF\xBF", "x" + replacement + "y" + replacement},
        {"\xEF\xBC\x8C\xEF\xBF\xBD", "\xEF\xBC\x8C\xEF\xBF\xBD"},  // ，and U+FFFD stay
        {"\xEF\xBF", "\xEF\xBF"},                                  // cut short: kept
    };
    for (const auto& c : cases) {
        std::string text;
        AppendName(text, c.name);
        EXPECT_EQ(text, c.text) << c.name;
    }
}

// A reservation for zero points still gives the full document; the route point carries the
// waypoint's coordinates and escaped name between rtept tags, and the route name repeats the name
// on both sides of " TO ".
TEST(GpxDocumentBuilderTest, OnePointGivesOneWaypointARouteAroundItsNameAndOneRoutePoint) {
    GpxDocumentBuilder builder(0, 0);  // a too small guess only costs a reallocation
    builder.AddPoint(-12.5, 180, "A'<");
    const std::string expected =
        std::string(kGpxHeader) + "\r\n" + std::string(kGpxMetadata) +
        "\r\n"
        "<wpt lat=\"-12.500000\" lon=\"-180.000000\"><name>A'&lt;</name>"
        "<sym>Waypiont</sym></wpt>\r\n"
        "<rte><name>A'&lt; TO A'&lt;</name>\r\n"
        "<rtept lat=\"-12.500000\" lon=\"-180.000000\"><name>A'&lt;</name>"
        "<sym>Waypiont</sym></rtept>\r\n"
        "</rte></gpx>";
    EXPECT_EQ(std::move(builder).Finish("A'<", "A'<"), expected);
}

// Empty names still give the " TO " separator and empty name elements in the route point copied
// from the waypoint.
TEST(GpxDocumentBuilderTest, EmptyNamesGiveEmptyNameElements) {
    GpxDocumentBuilder builder(1, 0);
    builder.AddPoint(1, 2, "");
    const std::string document = std::move(builder).Finish("", "");
    EXPECT_NE(document.find("<rte><name> TO </name>\r\n"), std::string::npos);
    EXPECT_NE(document.find("<rtept lat=\"1.000000\" lon=\"2.000000\"><name></name>"),
              std::string::npos);
}

}  // namespace
}  // namespace wayfrel
