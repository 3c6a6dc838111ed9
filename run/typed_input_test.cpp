// The point lists surveyors type: each either converts to the right place or
// stops with a message that names the line. Never a wrong point with success.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>

#include "run/generate_gpx.h"

namespace wayfrel {
namespace {

using testing::HasSubstr;

// Where the sample list's first point lies with the window's defaults.
constexpr char kFirstPoint[] = "<wpt lat=\"31.625215\" lon=\"110.339931\"><name>4+01<";

GenerateGpxInput Input(std::string list, Datum system = Datum::kBeijing1954,
                       std::string lo = "111") {
    GenerateGpxInput input;
    input.listText = std::move(list);
    input.system = system;
    input.lo = std::move(lo);
    return input;
}

struct TypedCase {
    const char* what;
    GenerateGpxInput input;
    std::string documentHas;  // the run succeeds and the document holds this
    std::string stop;         // or the run stops with this message
    std::string routeName = "4+01 TO 4+01";
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.what;
}

class TypedListTest : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedListTest, GivesTheSoundPointOrStopsNamingTheLine) {
    const TypedCase& c = GetParam();
    const GenerateGpxResult result = GenerateGpx(c.input);
    if (!c.stop.empty()) {
        const auto* stop = std::get_if<GenerateGpxStop>(&result);
        ASSERT_NE(stop, nullptr) << "converted";
        EXPECT_EQ(stop->message, c.stop);
        return;
    }
    const auto* output = std::get_if<GenerateGpxOutput>(&result);
    ASSERT_NE(output, nullptr) << std::get<GenerateGpxStop>(result).message;
    EXPECT_THAT(output->document, HasSubstr(c.documentHas));
    EXPECT_THAT(output->document, HasSubstr("<rte><name>" + c.routeName + "</name>"));
}

INSTANTIATE_TEST_SUITE_P(
    WhatSurveyorsType, TypedListTest,
    testing::Values(
        // comma then blank, as `--help` shows it; blanks padding a comma; many blanks
        TypedCase{"comma then blank", Input("4+01, 3500532, 437330"), kFirstPoint, ""},
        TypedCase{"blanks round commas", Input("4+01 , 3500532 , 437330 "), kFirstPoint, ""},
        TypedCase{"four blanks", Input("4+01    3500532    437330"), kFirstPoint, ""},
        TypedCase{"ideographic spaces", Input("4+01\u3000\u30003500532\u3000437330"), kFirstPoint,
                  ""},
        // a spreadsheet row of empty cells, a line of blanks: blank lines
        TypedCase{"a row of tabs", Input("\t\t\t\r\n4+01\t3500532\t437330\r\n\t\t\r\n    \r\n"),
                  kFirstPoint, ""},
        // a heading row stays out of the points and the route's name
        TypedCase{"heading row", Input("编号,X,Y\r\n4+01,3500532,437330"), kFirstPoint, ""},
        TypedCase{"heading row in Chinese", Input("点名\t北坐标\t东坐标\r\n4+01\t3500532\t437330"),
                  kFirstPoint, ""},
        TypedCase{"heading row for WGS-84",
                  Input("name,lat,lon\r\n4+01,31.625215,110.339931", Datum::kWgs84), kFirstPoint,
                  ""},
        // a decimal comma splits the number: a stop, never a point 60 km off
        TypedCase{
            "decimal comma", Input("4+01 3500532,5 437330,5"), "",
            "第1行东坐标5米不在100000～900000米之间，超出投影带（小数点请用“.”，逗号是分隔符）："
            "“4+01,3500532,5,437330,5”"},
        TypedCase{
            "decimal comma in a spreadsheet row", Input("4+01\t3500532,5\t437330"), "",
            "第1行用制表符或分号分隔，字段中却又有逗号（小数点请用“.”，同一行只用一种分隔符）："
            "“4+01\t3500532,5\t437330”"},
        // the zone number in Y sets the central meridian, whatever Lo says
        TypedCase{"Y with zone number", Input("4+01,3500532,37437330", Datum::kBeijing1954, "117"),
                  kFirstPoint, ""},
        // implausible plane points
        TypedCase{"X and Y swapped", Input("4+01,437330,3500532"), "",
                  "第1行X与Y可能颠倒了（X是北坐标，Y是东坐标）：“4+01,437330,3500532”"},
        TypedCase{"X and Y swapped with zone number", Input("4+01,37437330,3500532"), "",
                  "第1行X与Y可能颠倒了（X是北坐标，Y是东坐标）：“4+01,37437330,3500532”"},
        TypedCase{"WGS-84 data with BJ-54 selected", Input("4+01,31.625215,110.339931"), "",
                  "第1行的坐标像是WGS-84经纬度，而选择的是54或80平面坐标：“4+01,31.625215,110."
                  "339931”"},
        TypedCase{
            "X of 1e300", Input("4+01,1e300,437330"), "",
            "第1行X值1e+300米不在100000～6700000米之间（约北纬1°～60°，平面坐标系使用的范围）："
            "“4+01,1e300,437330”"},
        // degrees, minutes and seconds for WGS-84
        TypedCase{"WGS-84 degrees minutes seconds",
                  Input("4+01,31°37′30.774″,110°20′23.752″", Datum::kWgs84),
                  "<wpt lat=\"31.625215\" lon=\"110.339931\"><name>4+01<", ""},
        TypedCase{"WGS-84 with ASCII marks",
                  Input("4+01 31°37'30.774\" 110°20'23.752\"", Datum::kWgs84),
                  "<wpt lat=\"31.625215\" lon=\"110.339931\"><name>4+01<", ""},
        TypedCase{"WGS-84 decimal minutes", Input("4+01,31°37.5′,110.5°", Datum::kWgs84),
                  "<wpt lat=\"31.625000\" lon=\"110.500000\"><name>4+01<", ""},
        TypedCase{"degrees on a plane system", Input("4+01,3500532,437330\r\n4+02,31°37.5′,110.5°"),
                  "",
                  "第2行的坐标像是WGS-84经纬度（度分秒），而选择的是54或80平面坐标：“4+02,31°37.5′,"
                  "110.5°”"}),
    [](const testing::TestParamInfo<TypedCase>& info) {
        std::string name;
        for (const char c : std::string(info.param.what)) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

std::string DocumentOf(const GenerateGpxInput& input) {
    const GenerateGpxResult result = GenerateGpx(input);
    if (const auto* stop = std::get_if<GenerateGpxStop>(&result)) {
        return "stopped: " + stop->message;
    }
    return std::get<GenerateGpxOutput>(result).document;
}

std::string StopOf(const GenerateGpxInput& input) {
    const GenerateGpxResult result = GenerateGpx(input);
    const auto* stop = std::get_if<GenerateGpxStop>(&result);
    return stop != nullptr ? stop->message : "converted";
}

// Zones 13 to 23 are 6° zones (meridian 6n - 3), 24 to 45 3° zones (3n): a
// point with its zone number lands where the bare easting does with Lo set to
// the zone's meridian.
TEST(ZoneNumberTest, TheZonesMeridianReplacesLo) {
    for (const auto& [zone, meridian] :
         {std::pair{13, "75"}, {23, "135"}, {24, "72"}, {37, "111"}, {45, "135"}}) {
        const std::string zoned = "P,3500000," + std::to_string(zone) + "437330.5";
        EXPECT_EQ(DocumentOf(Input(zoned)),
                  DocumentOf(Input("P,3500000,437330.5", Datum::kBeijing1954, meridian)))
            << zone;
    }
}

TEST(ZoneNumberTest, OtherZoneNumbersStop) {
    // the message names the zone numbers there are and quotes the line
    EXPECT_EQ(StopOf(Input("A,3500000,500000\r\nP,3500000,12500000")),
              "第2行Y值的带号12不是3°带或6°带带号（13～23为6°带，24～45为3°带）："
              "“P,3500000,12500000”");
    EXPECT_EQ(StopOf(Input("P,3500000,46500000")),
              "第1行Y值的带号46不是3°带或6°带带号（13～23为6°带，24～45为3°带）："
              "“P,3500000,46500000”");
    EXPECT_EQ(StopOf(Input("P,3500000,1000000")),
              "第1行Y值的带号1不是3°带或6°带带号（13～23为6°带，24～45为3°带）："
              "“P,3500000,1000000”");
}

// X from about 1°N to 60°N, where the plane datums are used and the series
// hold (at X = 9,000 km they are 221 m off).
TEST(PlausibilityTest, EastingsFrom100000To900000AndXFrom100000To6700000) {
    for (const char* good : {"P,3500000,100000", "P,3500000,900000", "P,3500000,37100000",
                             "P,100000,500000", "P,6700000,500000"}) {
        EXPECT_THAT(DocumentOf(Input(good)), HasSubstr("<name>P</name>")) << good;
    }
    EXPECT_EQ(StopOf(Input("P,3500000,99999.9")),
              "第1行东坐标99999.9米不在100000～900000米之间，超出投影带：“P,3500000,99999.9”");
    EXPECT_EQ(StopOf(Input("P,3500000,900000.1")),
              "第1行东坐标900000.1米不在100000～900000米之间，超出投影带：“P,3500000,900000.1”");
    EXPECT_EQ(StopOf(Input("P,3500000,37900000.5")),
              "第1行东坐标900000.5米不在100000～900000米之间，超出投影带：“P,3500000,37900000.5”");
    EXPECT_EQ(StopOf(Input("P,99999.9,500000")),
              "第1行X值99999.9米不在100000～6700000米之间（约北纬1°～60°，平面坐标系使用的范围）："
              "“P,99999.9,500000”");
    EXPECT_EQ(
        StopOf(Input("P,6700000.1,500000")),
        "第1行X值6700000.1米不在100000～6700000米之间（约北纬1°～60°，平面坐标系使用的范围）："
        "“P,6700000.1,500000”");
    EXPECT_EQ(StopOf(Input("P,0,500000", Datum::kCgcs2000)),
              "第1行X值0米不在100000～6700000米之间（约北纬1°～60°，平面坐标系使用的范围）："
              "“P,0,500000”");
}

// The cleaned list the window shows follows the same rules; a second run
// changes nothing further.
TEST(TypedListTest, TheCleanedListKeepsTheHeadingAndDropsPadding) {
    const GenerateGpxResult result =
        GenerateGpx(Input("编号, X, Y\r\n\t\t\r\n 4+01 ,3500532, 437330 \r\n"));
    const auto& output = std::get<GenerateGpxOutput>(result);
    EXPECT_EQ(output.cleanedList, "编号,X,Y\r\n4+01,3500532,437330");
    const GenerateGpxResult again = GenerateGpx(Input(output.cleanedList));
    EXPECT_EQ(std::get<GenerateGpxOutput>(again).document, output.document);
}

}  // namespace
}  // namespace wayfrel
