/*
 * Tests GenerateGpx end to end: a typed point list with a datum and shift settings goes in, and
 * either an output (cleaned list, GPX document, kept points) or a stop (cause, message, line
 * numbers, list so far) comes out. Input, Convert and RunToStop build the input and unwrap the
 * result variant, recording a failure when the other alternative comes back. Documents are checked
 * as exact text, by substrings, and through GpxFileBytes against fixture files read from
 * WAYFREL_FIXTURES_DIR. A parameterized suite covers the stop causes with their exact messages.
 */
#include "run/generate_gpx.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

#include "formats/gpx_document.h"
#include "formats/gpx_file.h"

namespace wayfrel {
namespace {

using testing::HasSubstr;

// Binary mode keeps CR LF exactly as stored. A missing file records a failure naming it and yields
// an empty string, so the comparison that uses it fails as well.
std::string ReadFixture(const std::string& name) {
    std::ifstream file(std::string(WAYFREL_FIXTURES_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    // The empty braces are the default istreambuf_iterator, the end-of-stream sentinel; the range
    // constructor copies every byte up to it.
    return {std::istreambuf_iterator<char>(file), {}};
}

// Only the list and the datum are set; dx, dy, dz, Lo, H and the rest keep GenerateGpxInput's own
// default texts, which the "window defaults" tests rely on.
GenerateGpxInput Input(std::string list, Datum system = Datum::kBeijing1954) {
    GenerateGpxInput input;
    input.listText = std::move(list);
    input.system = system;
    return input;
}

GenerateGpxOutput Convert(const GenerateGpxInput& input) {
    GenerateGpxResult result = GenerateGpx(input);
    // On a stop, the failure carries the stop's message and an empty output is returned, so later
    // expectations fail on empty text instead of std::get throwing bad_variant_access.
    if (auto* stop = std::get_if<GenerateGpxStop>(&result)) {
        ADD_FAILURE() << "stopped: " << stop->message;
        return {};
    }
    return std::get<GenerateGpxOutput>(std::move(result));
}

// The mirror of Convert: a run that converts records "did not stop", and the test then compares
// against a default-constructed stop.
GenerateGpxStop RunToStop(const GenerateGpxInput& input) {
    GenerateGpxResult result = GenerateGpx(input);
    if (!std::holds_alternative<GenerateGpxStop>(result)) {
        ADD_FAILURE() << "did not stop";
        return {};
    }
    return std::get<GenerateGpxStop>(std::move(result));
}

// The list of n WGS-84 points "P1,30.5,114.25" ... joined by CR LF.
std::string WgsList(int n) {
    std::string list;
    for (int i = 1; i <= n; ++i) {
        list += 'P';
        list += std::to_string(i);
        list += ",30.5,114.25\r\n";
    }
    return list;
}

// The whole document is eight CR LF separated lines with no break after the closing tag; metadata
// time and bounds are fixed texts whatever the points, and each point appears twice, as wpt and as
// rtept.
TEST(GenerateGpxTest, TwoWgs84PointsGiveTheEightLineDocument) {
    const GenerateGpxOutput output =
        Convert(Input("P1,30.5,114.25\r\nP2,30.6,114.35", Datum::kWgs84));
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><gpx "
        "xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"MapSource 6.5\" version=\"1.1\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation "
        "=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\r\n"
        "<metadata><link href=\"http://www.garmin.com\"><text>Garmin "
        "International</text></link><time>2009-03-31T08:56:16Z</time><bounds "
        "maxlat=\"00.000000\" maxlon=\"000.000000\" minlat=\"00.000000\" "
        "minlon=\"000.000000\"/></metadata>\r\n"
        "<wpt lat=\"30.500000\" lon=\"114.250000\"><name>P1</name><sym>Waypiont</sym></wpt>\r\n"
        "<wpt lat=\"30.600000\" lon=\"114.350000\"><name>P2</name><sym>Waypiont</sym></wpt>\r\n"
        "<rte><name>P1 TO P2</name>\r\n"
        "<rtept lat=\"30.500000\" lon=\"114.250000\"><name>P1</name><sym>Waypiont</sym>"
        "</rtept>\r\n"
        "<rtept lat=\"30.600000\" lon=\"114.350000\"><name>P2</name><sym>Waypiont</sym>"
        "</rtept>\r\n"
        "</rte></gpx>";
    EXPECT_EQ(output.document, expected);
    // Beyond the text, the bytes GpxFileBytes makes for the file must equal the fixture byte for
    // byte.
    EXPECT_EQ(GpxFileBytes(output.document), ReadFixture("two-points-wgs84.gpx"));
}

// The fixture is tab separated on the default Beijing 1954 datum; the cleaned list comes back
// comma separated, CR LF joined and without a trailing break.
TEST(GenerateGpxTest, TheSampleListWithTheWindowDefaults) {
    const GenerateGpxOutput output = Convert(Input(ReadFixture("sample-list.txt")));
    EXPECT_THAT(output.cleanedList, testing::StartsWith("4+01,3500532,437330\r\n4+02,"));
    EXPECT_THAT(output.cleanedList, testing::EndsWith("\r\n4+15,3498736,437780"));
    EXPECT_EQ(output.cleanedList.find('\t'), std::string::npos);
    const std::string& document = output.document;
    EXPECT_THAT(document, HasSubstr("\r\n<wpt lat=\"31.625215\" lon=\"110.339931\"><name>4+01<"));
    EXPECT_THAT(document, HasSubstr("<wpt lat=\"31.609043\" lon=\"110.344787\"><name>4+15<"));
    EXPECT_THAT(document, HasSubstr("<rte><name>4+01 TO 4+15</name>\r\n<rtept lat=\"31.625215\""));
    EXPECT_EQ(GpxFileBytes(document), ReadFixture("sample-bj54.gpx"));

    // A second run on what the list box then shows gives the same.
    const GenerateGpxOutput again = Convert(Input(output.cleanedList));
    // Cleaning is idempotent: the cleaned list fed back cleans to itself and gives the identical
    // document.
    EXPECT_EQ(again.cleanedList, output.cleanedList);
    EXPECT_EQ(again.document, document);
}

// The same plane X and Y on Xian 1980 land at latitude 31.625739 instead of 31.625215 on Beijing
// 1954.
TEST(GenerateGpxTest, TheSampleListOnXian80) {
    const GenerateGpxOutput output =
        Convert(Input(ReadFixture("sample-list.txt"), Datum::kXian1980));
    EXPECT_THAT(output.document,
                HasSubstr("<wpt lat=\"31.625739\" lon=\"110.339916\"><name>4+01<"));
    EXPECT_EQ(GpxFileBytes(output.document), ReadFixture("sample-xa80.gpx"));
}

// With all three shifts "0", point 4+01 comes out at latitude 31.625106 instead of the default
// run's 31.625215.
TEST(GenerateGpxTest, WithoutShiftOnlyTheEllipsoidChanges) {
    GenerateGpxInput input = Input("4+01,3500532,437330");
    input.dx = input.dy = input.dz = "0";
    EXPECT_THAT(Convert(input).document, HasSubstr("lat=\"31.625106\" lon=\"110.339469\""));
}

// CGCS2000 plane points go through the GRS 1980 axes; the expected positions
// are PROJ's (gdaltransform, +proj=tmerc +lon_0=111 +x_0=500000 +k=1 on
// a = 6378137, b = 6356752.3141 with +towgs84, to WGS-84), rounded to six
// decimals.
TEST(GenerateGpxTest, Cgcs2000PointsAgreeWithProj) {
    // Each case pairs a dx, dy, dz text with the lat and lon text expected for point 4+01 on
    // CGCS2000.
    const struct {
        const char *dx, *dy, *dz, *expected;
    } cases[] = {
        {"0", "0", "0", "lat=\"31.625644\" lon=\"110.339454\""},
        {"10", "-20", "5", "lat=\"31.625788\" lon=\"110.339428\""},
    };
    for (const auto& c : cases) {
        GenerateGpxInput input = Input("4+01,3500532,437330", Datum::kCgcs2000);
        input.dx = c.dx;
        input.dy = c.dy;
        input.dz = c.dz;
        // Streaming c.dx names the failing case in the output.
        EXPECT_THAT(Convert(input).document, HasSubstr(c.expected)) << c.dx;
    }
    // The datum's code string is the key DefaultShiftFor takes; the shifts come back as box texts,
    // zero for 2000 and "-110" as dy for 80.
    EXPECT_EQ(DatumInfoOf(Datum::kCgcs2000).code, "2000");
    EXPECT_EQ(DefaultShiftFor("2000").dx, "0");
    EXPECT_EQ(DefaultShiftFor("80").dy, "-110");
}

// Two neighbouring list lengths must both convert completely: the last waypoint and the route name
// ending at the last point are present.
TEST(GenerateGpxTest, EveryPointIsInTheDocumentWhateverItsLength) {
    EXPECT_THAT(Convert(Input(WgsList(381), Datum::kWgs84)).document,
                HasSubstr("<name>P381</name>"));
    EXPECT_THAT(Convert(Input(WgsList(382), Datum::kWgs84)).document,
                HasSubstr("<rte><name>P1 TO P382</name>"));
}

// Latitudes are written as typed; longitudes fold into [-180, 180): 190 gives -170, 359.9 gives
// -0.1, and -180 stays.
TEST(GenerateGpxTest, Wgs84InputIsWrittenAsTypedWithTheLongitudeFolded) {
    const std::string document =
        Convert(Input("P,30.5,190\r\nQ,-30.5,-180\r\nR,0.1,359.9", Datum::kWgs84))
            .document;
    EXPECT_THAT(document, HasSubstr("<wpt lat=\"30.500000\" lon=\"-170.000000\"><name>P<"));
    EXPECT_THAT(document, HasSubstr("<wpt lat=\"-30.500000\" lon=\"-180.000000\"><name>Q<"));
    EXPECT_THAT(document, HasSubstr("<wpt lat=\"0.100000\" lon=\"-0.100000\"><name>R<"));
}

// A primed point keeps its name: "K1'" and "K1\"" are two points. The
// apostrophe is plain XML text; the double quotation mark stays as typed.
TEST(GenerateGpxTest, ApostrophesInNamesAreKeptEverywhere) {
    // Both names are checked in wpt, rtept and the route name, so no writer drops or alters the
    // prime.
    const std::string document =
        Convert(Input("K1',30.5,114\r\nK2\",30.6,114", Datum::kWgs84)).document;
    EXPECT_THAT(document, HasSubstr("<wpt lat=\"30.500000\" lon=\"114.000000\"><name>K1'<"));
    EXPECT_THAT(document, HasSubstr("<rtept lat=\"30.500000\" lon=\"114.000000\"><name>K1'<"));
    EXPECT_THAT(document, HasSubstr("<wpt lat=\"30.600000\" lon=\"114.000000\"><name>K2\"<"));
    EXPECT_THAT(document, HasSubstr("<rte><name>K1' TO K2\"</name>"));
}

// With a single point, first and last are the same point, so the route name is "P TO P".
TEST(GenerateGpxTest, OnePointRouteRepeatsItsName) {
    EXPECT_THAT(Convert(Input("P,1,2", Datum::kWgs84)).document,
                HasSubstr("<rte><name>P TO P</name>"));
}

// Markup characters in names are escaped, so the document stays XML.
TEST(GenerateGpxTest, NamesWithMarkupCharactersAreEscaped) {
    // The escaping applies to the route name as well as to each point's name.
    const std::string document =
        Convert(Input("A&B,1,2\r\n<c>,3,4", Datum::kWgs84)).document;
    EXPECT_THAT(document, HasSubstr("<name>A&amp;B</name>"));
    EXPECT_THAT(document, HasSubstr("<name>&lt;c&gt;</name>"));
    EXPECT_THAT(document, HasSubstr("<rte><name>A&amp;B TO &lt;c&gt;</name>"));
}

// GPX longitudes stop short of 180, so 180 is written as -180.
TEST(GenerateGpxTest, ALongitudeOf180IsWrittenAsMinus180) {
    // 179.9999999 rounds at six decimals to 180.000000 and is written as -180; 540 folds by 360 to
    // 180 and then also to -180.
    const std::string document =
        Convert(Input("P,30.5,180\r\nQ,30.5,179.9999999\r\nR,30.5,540", Datum::kWgs84))
            .document;
    EXPECT_EQ(document.find("lon=\"180.000000\""), std::string::npos);
    EXPECT_THAT(document, HasSubstr("lon=\"-180.000000\"><name>P<"));
    EXPECT_THAT(document, HasSubstr("lon=\"-180.000000\"><name>Q<"));
    EXPECT_THAT(document, HasSubstr("lon=\"-180.000000\"><name>R<"));
}

// LF and a lone CR end lines too; the list box gets CR LF.
TEST(GenerateGpxTest, AnyLineBreakEndsALine) {
    // The trailing CR LF after C yields no empty last line in the cleaned list.
    const GenerateGpxOutput output =
        Convert(Input("A,1,2\nB,3,4\rC,5,6\r\n", Datum::kWgs84));
    EXPECT_EQ(output.cleanedList, "A,1,2\r\nB,3,4\r\nC,5,6");
    EXPECT_THAT(output.document, HasSubstr("<rte><name>A TO C</name>"));
    EXPECT_THAT(output.document, HasSubstr("<name>B</name>"));
}

// Lines before the first point never leak into the route name.
TEST(GenerateGpxTest, TheRouteStartsAtTheFirstPointsName) {
    // The three leading lines (two empty, one of tabs) vanish from the cleaned list, so P1 is its
    // first line.
    const GenerateGpxOutput output =
        Convert(Input("\r\n\r\n\t\t\r\nP1,1,2\r\nP2,3,4", Datum::kWgs84));
    // A line of separators only is a blank line.
    EXPECT_EQ(output.cleanedList, "P1,1,2\r\nP2,3,4");
    EXPECT_THAT(output.document, HasSubstr("<rte><name>P1 TO P2</name>"));

    // The same holds with plain empty lines and no tab line.
    EXPECT_THAT(Convert(Input("\r\n\r\nP1,1,2\r\nP2,3,4", Datum::kWgs84)).document,
                HasSubstr("<rte><name>P1 TO P2</name>"));
}

// Long lists have no line limit.
TEST(GenerateGpxTest, ListsLongerThan32767LinesAreConverted) {
    // 40000 lines exceeds 32767, the largest signed 16-bit count; the last rtept must be followed
    // directly by the route's and document's closing tags.
    const GenerateGpxOutput output = Convert(Input(WgsList(40000), Datum::kWgs84));
    EXPECT_THAT(output.document, HasSubstr("<rte><name>P1 TO P40000</name>"));
    EXPECT_THAT(output.document, HasSubstr("<name>P40000</name><sym>Waypiont</sym></rtept>"
                                             "\r\n</rte></gpx>"));
}

// A plane point line "K<i><sep><x><sep><y>" spread over a zone.
std::string PlaneLine(int i, const std::string& separator) {
    // Coordinates grow by 97 in X and 13 in Y per index: i = 19999 gives X 4939903 and Y 559987,
    // so all points stay plane numbers on one list.
    std::string line = "K";
    line += std::to_string(i);
    line += separator;
    line += std::to_string(3000000 + 97 * i);
    line += separator;
    line += std::to_string(300000 + 13 * i);
    return line;
}

// Long lists are converted on several cores; every point must come out as it
// does on its own, in list order.
TEST(GenerateGpxTest, LongPlaneListsMatchPointByPointConversion) {
    // The long list uses tabs; the spot checks below convert single lines with commas, so the
    // separator must not change a result either.
    constexpr int kPoints = 20000;
    std::string list;
    for (int i = 0; i < kPoints; ++i) {
        list += PlaneLine(i, "\t");
        list += "\r\n";
    }
    const std::string document = Convert(Input(list)).document;
    // Each name search starts at the previous hit, so finding them all proves list order; the
    // closing tag in the searched text keeps K1 from matching K10.
    std::size_t position = 0;
    for (int i = 0; i < kPoints; ++i) {
        std::string name = "<name>K";
        name += std::to_string(i);
        name += "</name>";
        const std::size_t at = document.find(name, position);
        ASSERT_NE(at, std::string::npos) << i;
        position = at;
        // Every 997th point, starting with K0, is converted on its own; the whole wpt line from
        // "<wpt" to its CR LF must appear in that single-point document.
        if (i % 997 == 0) {
            const std::string alone = Convert(Input(PlaneLine(i, ","))).document;
            const std::size_t lineStart = document.rfind("<wpt", at);
            const std::size_t lineEnd = document.find("\r\n", at);
            EXPECT_THAT(alone, HasSubstr(document.substr(lineStart, lineEnd - lineStart))) << i;
        }
    }
}

TEST(GenerateGpxTest, TheFirstFailingLineOfALongListIsReported) {
    std::string list;
    for (int i = 1; i <= 30000; ++i) {
        if (i == 29000) {
            list += "late,1\r\n";
        } else if (i == 12345) {
            list += "early\r\n";
        } else {
            list += "P,30.5,114.25\r\n";
        }
    }
    const GenerateGpxResult result = GenerateGpx(Input(list, Datum::kWgs84));
    const auto* stop = std::get_if<GenerateGpxStop>(&result);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->cause, StopCause::NoSeparator);
    // With no blank lines, the shown line number equals the input line number.
    EXPECT_EQ(stop->shownLine, 12345u);
    EXPECT_EQ(stop->lineText, "early");
}

struct StopCase {
    const char* what;
    GenerateGpxInput input;
    StopCause cause;
    std::string message;
    std::string lineText;
    std::size_t shownLine;
    std::size_t inputLine;
    std::string listSoFar;
};

// Sets one string field through a member pointer on a list whose only point line is "A\t1\t2";
// that list cleans to "A,1,2", the listSoFar of every parameter case.
GenerateGpxInput WithParameter(std::string GenerateGpxInput::*field, std::string text,
                               Datum system = Datum::kBeijing1954) {
    GenerateGpxInput input = Input("\r\nA\t1\t2\r\n", system);
    input.*field = std::move(text);
    return input;
}

// gtest calls this to print a parameter, so a failing case is described by its label instead of a
// byte dump of the struct.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.what;
}

class GenerateGpxStopTest : public testing::TestWithParam<StopCase> {};

// Every field of the stop is compared, so a right cause with a wrong line number or list text
// still fails.
TEST_P(GenerateGpxStopTest, StopsWithAMessageNamingTheLine) {
    const StopCase& c = GetParam();
    const GenerateGpxStop stop = RunToStop(c.input);
    EXPECT_EQ(stop.cause, c.cause);
    EXPECT_EQ(stop.message, c.message);
    EXPECT_EQ(stop.lineText, c.lineText);
    EXPECT_EQ(stop.shownLine, c.shownLine);
    EXPECT_EQ(stop.inputLine, c.inputLine);
    EXPECT_EQ(stop.listSoFar, c.listSoFar);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateGpxStopTest,
    testing::Values(
        StopCase{"empty list", Input(""), StopCause::EmptyList, "点列表为空", "", 0, 0, ""},
        StopCase{"separators only", Input(" \t\r\n,;\r\n\u3000"), StopCause::EmptyList,
                 "点列表为空", "", 0, 0, ""},
        StopCase{"a heading only", Input("编号,X,Y\r\n"), StopCause::NoPoints,
                 "点列表中除标题行外没有点", "", 0, 0, "编号,X,Y"},
        StopCase{"no separator anywhere", Input("abc\r\ndef\r\n"), StopCause::NoComma,
                 "点列表中没有分隔符（逗号、空格、制表符等），无法读取任何点。每行应为：编号,X,Y",
                 "", 0, 0, "abc\r\ndef\r\n"},
        StopCase{"one comma", Input("\r\nA 3500532 437330\r\n\r\nB,1\r\nC,1,2"),
                 StopCause::OneComma,
                 "第2行只有一个分隔符，缺少第二个坐标（每行应为：编号,X,Y）：“B,1”", "B,1", 2, 4,
                 "A,3500532,437330\r\nB,1\r\nC,1,2"},
        StopCase{"line without separator", Input("A,1,2\n\nheader\nC,1,2", Datum::kWgs84),
                 StopCause::NoSeparator, "第2行没有分隔符，无法读取编号和坐标：“header”", "header",
                 2, 3, "A,1,2\r\nheader\r\nC,1,2"},
        StopCase{"X not a number", Input("A,3500532,437330\r\n\r\nB,3500532m,437330"),
                 StopCause::NotNumber, "第2行第2列（X）不是数字：“3500532m”", "B,3500532m,437330",
                 2, 3, "A,3500532,437330\r\nB,3500532m,437330"},
        StopCase{"empty Y", Input("A,3500532,"), StopCause::NotNumber,
                 "第1行第3列（Y）不是数字：“”", "A,3500532,", 1, 1, "A,3500532,"},
        StopCase{"latitude minutes of 60", Input("A,31°60′,110°", Datum::kWgs84),
                 StopCause::NotNumber, "第1行第2列（B）不是数字：“31°60′”", "A,31°60′,110°", 1, 1,
                 "A,31°60′,110°"},
        StopCase{"empty Lo", WithParameter(&GenerateGpxInput::lo, ""),
                 StopCause::ParameterNotNumber, "参数Lo不是数字：“”", "", 0, 0, "A,1,2"},
        StopCase{"dx with a decimal comma", WithParameter(&GenerateGpxInput::dx, "-6,5"),
                 StopCause::ParameterNotNumber, "参数dx不是数字：“-6,5”", "-6,5", 0, 0, "A,1,2"},
        StopCase{"dy", WithParameter(&GenerateGpxInput::dy, "abc"), StopCause::ParameterNotNumber,
                 "参数dy不是数字：“abc”", "abc", 0, 0, "A,1,2"},
        StopCase{"dz", WithParameter(&GenerateGpxInput::dz, "1e3"), StopCause::ParameterNotNumber,
                 "参数dz不是数字：“1e3”", "1e3", 0, 0, "A,1,2"},
        StopCase{"H, also for WGS-84 input",
                 WithParameter(&GenerateGpxInput::h, "", Datum::kWgs84),
                 StopCause::ParameterNotNumber, "参数H不是数字：“”", "", 0, 0, "A,1,2"},
        StopCase{"latitude beyond 90", Input("A,30,100\r\nP,95,10", Datum::kWgs84),
                 StopCause::OutOfRange,
                 "第2行的坐标超出范围（纬度应在-90～90之间，经度应在-180～540之间）：“P,95,10”",
                 "P,95,10", 2, 2, "A,30,100\r\nP,95,10"},
        StopCase{"longitude below -180", Input("P,30,-181", Datum::kWgs84),
                 StopCause::OutOfRange,
                 "第1行的坐标超出范围（纬度应在-90～90之间，经度应在-180～540之间）：“P,30,-181”",
                 "P,30,-181", 1, 1, "P,30,-181"},
        StopCase{"longitude beyond 540", Input("P,30,541", Datum::kWgs84),
                 StopCause::OutOfRange,
                 "第1行的坐标超出范围（纬度应在-90～90之间，经度应在-180～540之间）：“P,30,541”",
                 "P,30,541", 1, 1, "P,30,541"},
        StopCase{"number too large", Input("\n\nP,1E999,2", Datum::kWgs84),
                 StopCause::NotConvertible, "第1行无法转换（数值溢出或计算失败）：“P,1E999,2”",
                 "P,1E999,2", 1, 3, "P,1E999,2"},
        StopCase{"zone number of an absurd Y", Input("P,1e300,1e300"), StopCause::Implausible,
                 "第1行Y值的带号1e+294不是3°带或6°带带号（13～23为6°带，24～45为3°带）："
                 "“P,1e300,1e300”",
                 "P,1e300,1e300", 1, 1, "P,1e300,1e300"}),
    [](const testing::TestParamInfo<StopCase>& info) {
        // Turns the label into a test name: every character that is not a letter or digit becomes
        // '_', so "empty Lo" gives "empty_Lo". The cast to unsigned char keeps isalnum defined for
        // UTF-8 bytes.
        std::string name;
        for (const char c : std::string(info.param.what)) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(GenerateGpxStopTest, TheCommandNamesTheInputLine) {
    const GenerateGpxStop stop = RunToStop(Input("\r\n\r\nA,3500532,437330\r\n\r\nB;1\r\n"));
    EXPECT_EQ(StopMessage(stop, stop.inputLine),
              "第5行只有一个分隔符，缺少第二个坐标（每行应为：编号,X,Y）：“B,1”");
}

TEST(GenerateGpxStopTest, LongLinesAreQuotedShortenedAtACharacterBoundary) {
    // 2 + 56 ASCII bytes + six three-byte characters is 76 bytes, short enough to be quoted whole.
    const std::string line = "P," + std::string(56, 'x') + "点点点点点点";  // 76 bytes
    const GenerateGpxStop stop = RunToStop(Input(line));
    EXPECT_EQ(stop.lineText, line);
    EXPECT_THAT(stop.message, testing::EndsWith("：“" + line + "”"));

    // 77 letters, two three-byte characters and ",1" make 85 bytes; the quote keeps 80 bytes,
    // ending after the first character, and adds an ellipsis instead of cutting the second
    // character's bytes.
    const GenerateGpxStop longStop = RunToStop(Input(std::string(77, 'z') + "点点,1"));
    EXPECT_THAT(longStop.message, testing::EndsWith("zzz点…”"));
}

}  // namespace
}  // namespace wayfrel

namespace wayfrel {
namespace {

// The run keeps its points for the other writers and the preview: the names as
// typed, the typed numbers, and positions that give the document's very texts.
TEST(GenerateGpxPointsTest, KeepTheTypedNumbersAndTheDocumentsPositions) {
    // The 15 points come out in list order with the typed X and Y kept as numbers, and the first
    // and last names stored separately.
    const GenerateGpxOutput sample = Convert(Input(ReadFixture("sample-list.txt")));
    ASSERT_EQ(sample.points.size(), 15u);
    EXPECT_EQ(sample.name(sample.points.front()), "4+01");
    EXPECT_EQ(sample.name(sample.points.back()), "4+15");
    EXPECT_EQ(sample.points.front().x, 3500532.0);
    EXPECT_EQ(sample.points.front().y, 437330.0);
    EXPECT_EQ(sample.points.back().x, 3498736.0);
    EXPECT_EQ(sample.firstName, "4+01");
    EXPECT_EQ(sample.lastName, "4+15");
    EXPECT_EQ(sample.system, Datum::kBeijing1954);
    // Formatting each kept latitude and longitude with the writer's own helpers must reproduce
    // text found in the document, so the stored positions are exactly the ones written.
    for (const RunPoint& point : sample.points) {
        std::string wpt = "<wpt lat=\"";
        AppendCoordinate(wpt, point.latitude);
        wpt += "\" lon=\"";
        AppendLongitude(wpt, point.longitude);
        wpt += "\"><name>" + std::string(sample.name(point)) + "</name>";
        EXPECT_THAT(sample.document, HasSubstr(wpt));
    }

    // A list short enough to live inside the string object itself: the names
    // are places in the list, not views that a move would leave dangling.
    const GenerateGpxOutput shortList =
        Convert(Input("A',30.5,190\r\n\r\nB,-1,2", Datum::kWgs84));
    ASSERT_EQ(shortList.points.size(), 2u);
    EXPECT_EQ(shortList.name(shortList.points[0]), "A'");
    EXPECT_EQ(shortList.name(shortList.points[1]), "B");
    // Y keeps the typed 190 while longitude holds the folded -170 that was written.
    EXPECT_EQ(shortList.points[0].y, 190.0);           // as typed
    EXPECT_EQ(shortList.points[0].longitude, -170.0);  // as written
    EXPECT_EQ(shortList.points[1].latitude, -1.0);
}

}  // namespace
}  // namespace wayfrel
