/*
 * Checks the reading, writing and editing of the coordinate submission file against hand-written
 * texts. Helpers build a fixed header and a sample square parcel, and Read turns a read error into
 * a test failure. The tests cover the header's coordinate system in its spellings, how parcels and
 * rings are split, the Chinese message for each bad line, the reviewer's findings on well-read
 * parcels, and byte-exact rewriting. Editing calls work on a file already read, and the written
 * text is compared as a whole.
 */
#include "formats/parcel_file.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "formats/parcel_review.h"
#include "geodesy/system_projection.h"

namespace wayfrel {
namespace {

std::string Header(const std::string& system = "2000国家大地坐标系",
                   const std::string& zoneLines = "几度分带=3\n带号=38\n") {
    return "[属性描述]\n格式版本号=1.0\n坐标系=" + system + "\n" + zoneLines +
           "投影类型=高斯克吕格\n计量单位=米\n[地块坐标]\n";
}

// A 35 m by 35.26 m square in zone 38, closed by repeating J1, so five point lines; 35 × 35.26 =
// 1234.1 m², which is the declared 0.1234 公顷 when rounded.
const std::string kSquare =
    "5,0.1234,D01,某某地块,面,,,,@\n"
    "J1,1,3500000.000,38450000.000\n"
    "J2,1,3500000.000,38450035.000\n"
    "J3,1,3499964.740,38450035.000\n"
    "J4,1,3499964.740,38450000.000\n"
    "J1,1,3500000.000,38450000.000\n";

// The square with another first field or area (GCC 12 warns wrongly on
// "literal" + std::string&&).
std::string SquareWith(std::size_t at, std::size_t length, const std::string& text) {
    // Offset 0 with length 1 is the 界址点数 digit; offset 2 with length 6 is the area "0.1234".
    std::string square = kSquare;
    square.replace(at, length, text);
    return square;
}

// A failed read is reported as a non-fatal failure naming only the first error, and an empty file
// is returned so the test goes on.
ParcelFile Read(const std::string& text) {
    auto result = ReadParcelFile(text);
    if (auto* errors = std::get_if<std::vector<ParcelError>>(&result)) {
        ADD_FAILURE() << errors->front().message;
        return {};
    }
    return std::get<ParcelFile>(std::move(result));
}

TEST(ParcelFile, SystemFromTheHeaderInItsVariants) {
    struct Case {
        std::string system;
        std::string zoneLines;
        std::string prefix;  // in front of Y
        Datum datum;
        int width;
        int zone;
        bool zoneInY;
    };
    // The expected central meridian is derived from width and zone, e.g. 3° zone 38 gives 114 and
    // 6° zone 19 gives 111; "几度分带=3度" shows a unit after the number is accepted.
    const Case cases[] = {
        {"2000国家大地坐标系", "几度分带=3\n带号=38\n", "38", Datum::kCgcs2000, 3, 38, true},
        {"CGCS2000", "几度分带=3\n带号=38\n", "", Datum::kCgcs2000, 3, 38, false},
        {"国家2000坐标系", "几度分带=3度\n带号=38\n", "", Datum::kCgcs2000, 3, 38, false},
        {"1980西安坐标系", "几度分带=6\n带号=19\n", "19", Datum::kXian1980, 6, 19, true},
        {"西安80坐标系", "几度分带=3\n带号=38\n", "", Datum::kXian1980, 3, 38, false},
        {"Xian 1980", "几度分带=3\n带号=38\n", "", Datum::kXian1980, 3, 38, false},
        {"北京54坐标系", "几度分带=3\n带号=38\n", "", Datum::kBeijing1954, 3, 38, false},
        {"1954北京坐标系", "几度分带=6\n带号=20\n", "", Datum::kBeijing1954, 6, 20, false},
        // No 带号: the zone in front of Y; no 几度分带 either: 38 is a 3° zone.
        {"2000国家大地坐标系", "", "38", Datum::kCgcs2000, 3, 38, true},
        {"2000国家大地坐标系", "带号=\n", "20", Datum::kCgcs2000, 6, 20, true},
    };
    for (const Case& c : cases) {
        // Three points under a declared count of 4 still read, because reading does not compare
        // the count with the points.
        const std::string text = Header(c.system, c.zoneLines) + "4,,D,,面,,,,@\n" +
                                 "P,1,3500000.000," + c.prefix + "450000.000\n" +
                                 "Q,1,3500010.000," + c.prefix + "450000.000\n" +
                                 "R,1,3500010.000," + c.prefix + "450010.000\n";
        const ParcelFile file = Read(text);
        EXPECT_EQ(file.system.datum, c.datum) << c.system;
        EXPECT_EQ(file.system.zoneWidth, c.width) << c.system;
        EXPECT_EQ(file.system.zone, c.zone) << c.system;
        EXPECT_EQ(file.system.zoneInY, c.zoneInY) << c.system;
        const CoordinateSystem system = SystemOfParcelFile(file);
        EXPECT_DOUBLE_EQ(system.projection->centralMeridian,
                         c.width == 3 ? 3.0 * c.zone : 6.0 * c.zone - 3);
        // The projection carries the zone prefix only when the eastings are written with it, and 0
        // otherwise.
        EXPECT_EQ(system.projection->zonePrefix, c.zoneInY ? c.zone : 0);
    }
}

TEST(ParcelFile, ParcelsRingsAndAttributesAsWritten) {
    // The second parcel has 12 fields and a hole (ring 2) that is not closed by a repeated point;
    // the trailing [扩展信息] section must come back unchanged.
    const std::string text =
        Header() + kSquare +
        "8,0.7800,T-07,东岗村,面,H49G012034,农用地转用,0103,耕地,一般农用地,,@\n"
        "1,1,3501000.000,38450000.000\n2,1,3501000.000,38450080.000\n"
        "3,1,3500900.000,38450080.000\n4,1,3500900.000,38450000.000\n"
        "5,2,3500960.000,38450030.000\n6,2,3500960.000,38450040.000\n"
        "7,2,3500940.000,38450040.000\n8,2,3500940.000,38450030.000\n"
        "[扩展信息]\n项目名称=某某项目\n";
    const ParcelFile file = Read(text);
    ASSERT_EQ(file.parcels.size(), 2u);
    EXPECT_EQ(file.parcels[0].id(), "D01");
    EXPECT_EQ(file.parcels[0].declaredArea, 0.1234);
    EXPECT_TRUE(file.parcels[0].rings[0].RepeatsFirst());
    EXPECT_EQ(file.parcels[0].rings[0].Corners().size(), 4u);
    const Parcel& holed = file.parcels[1];
    EXPECT_EQ(holed.fields.size(), 12u);
    EXPECT_EQ(holed.fields[8], "耕地");
    ASSERT_EQ(holed.rings.size(), 2u);
    EXPECT_EQ(holed.rings[1].number, 2);
    EXPECT_FALSE(holed.rings[1].RepeatsFirst());
    // Writing an untouched file must give the same bytes as the text read.
    EXPECT_EQ(WriteParcelFile(file), text);

    const SystemProjection projection(SystemOfParcelFile(file));
    const ParcelAreas areas = AreasOf(holed, projection);
    // Outer ring 100 m × 80 m = 8000 m² minus the 20 m × 10 m hole = 7800 m², which is the
    // declared 0.7800 公顷, so the review finds nothing.
    EXPECT_NEAR(areas.plane, 8000.0 - 200.0, 1e-6);
    EXPECT_TRUE(ReviewParcels(file, projection).empty());
}

TEST(ParcelFile, EveryBadLineNamed) {
    struct Case {
        std::string body;  // after the header
        std::string message;
    };
    const Case cases[] = {
        {"5,0.1,D,名,面,,,@\n", "第9行 地块行：“8个字段”：地块行应为9、12或13个字段"},
        {"x,0.1,D,名,面,,,,@\n", "第9行 界址点数：“x”不是正整数"},
        {"5,0.1公顷,D,名,面,,,,@\n", "第9行 地块面积：“0.1公顷”不是有效的面积（公顷）"},
        {"5,0.1,D,名,体,,,,@\n", "第9行 记录图形属性：“体”应为“点”、“线”或“面”"},
        {"J1,1,3500000,38450000\n", "第9行 点号：“J1”之前没有地块行"},
        {"5,0.1,D,名,面,,,,@\nJ1,1,35OOOOO,38450000\n", "第10行 X：“35OOOOO”不是数字"},
        {"5,0.1,D,名,面,,,,@\nJ1,1,3500000,3845e4\n", "第10行 Y：“3845e4”不是数字"},
        {"5,0.1,D,名,面,,,,@\nJ1,1,3500000\n", "第10行 界址点行：“3个字段”：界址点行应为"},
        {"5,0.1,D,名,面,,,,@\nJ1,0,3500000,38450000\n", "第10行 地块圈号：“0”不是正整数"},
        {"5,0.1,D,名,面,,,,@\nJ1,2,3500000,38450000\n", "第10行 地块圈号：“2”：地块的第一圈应为1"},
        {"5,0.1,D,名,面,,,,@\nJ1,1,3500000,38450000\nJ2,2,3500000,38450010\n"
         "J3,1,3500010,38450010\n",
         "第12行 地块圈号：“1”：本地块的这一圈已在前面结束"},
        {"5,0.1,D,名,面,,,,@\nJ1,1,3500000,39450000\n",
         "第10行 Y：“39450000”的带号与文件头的带号38不符"},
        {"5,0.1,D,名,面,,,,@\nJ1,1,3500000,38450000\nJ2,1,3500000,450010\n",
         "第11行 Y：“450010”没有带号，而本文件其他点的Y带带号"},
    };
    for (const Case& c : cases) {
        const auto result = ReadParcelFile(Header() + c.body);
        const auto* errors = std::get_if<std::vector<ParcelError>>(&result);
        ASSERT_NE(errors, nullptr) << c.body;
        // Only the first error is checked, though every bad line is collected.
        EXPECT_NE(errors->front().message.find(c.message), std::string::npos)
            << errors->front().message;
    }
    // The header's fields, and every bad line of one file at once.
    const struct {
        std::string text;
        std::string message;
    } headers[] = {
        {Header("WGS84") + kSquare, "第3行 坐标系：“WGS84”不是可识别的坐标系"},
        {Header("北京2000") + kSquare, "第3行 坐标系：“北京2000”不是可识别的坐标系"},
        {Header("2000国家大地坐标系", "几度分带=5\n带号=38\n") + kSquare,
         "第4行 几度分带：“5”应为3或6"},
        {Header("2000国家大地坐标系", "几度分带=6\n带号=38\n") + kSquare,
         "第5行 带号：“38”不是有效的带号"},
        {"坐标系=2000\n" + kSquare, "第1行 文件头：“坐标系=2000”文件应以“[属性描述]”开始"},
        {Header("2000国家大地坐标系", "") + "4,,D,,面,,,,@\nP,1,3500000,450000\n",
         "第1行 带号：文件头没有带号，Y坐标也不带带号"},
        {Header("2000国家大地坐标系", "") + "4,,D,,面,,,,@\nP,1,3500000,99450000\n",
         "第8行 Y：“99450000”：Y前的带号99不是有效的带号"},
    };
    for (const auto& c : headers) {
        const auto result = ReadParcelFile(c.text);
        const auto* errors = std::get_if<std::vector<ParcelError>>(&result);
        ASSERT_NE(errors, nullptr) << c.text;
        EXPECT_NE(errors->front().message.find(c.message), std::string::npos)
            << errors->front().message;
    }
    // Two bad point lines in one file give two errors, not one.
    const auto several =
        ReadParcelFile(Header() + "5,0.1,D,名,面,,,,@\nJ1,1,x,38450000\nJ2,1,3500000,y\n");
    EXPECT_EQ(std::get<std::vector<ParcelError>>(several).size(), 2u);
}

TEST(ParcelFile, ReviewerFindings) {
    struct Case {
        std::string body;
        std::string finding;  // empty: none
    };
    // Each body is read and then reviewed, and the expected finding is looked for in all findings
    // joined together.
    const Case cases[] = {
        {kSquare, ""},
        // The count without the repeated closing point is accepted too.
        {SquareWith(0, 1, "4"), ""},
        {SquareWith(0, 1, "6"), "第9行 地块“D01”：界址点数为6，而实有5个界址点行"},
        {SquareWith(2, 6, "0.2000"), "申报面积0.2000公顷，计算面积0.1234公顷（平面）"},
        // A bow tie.
        {"4,,B,,面,,,,@\nA,1,3500000,38450000\nB,1,3500000,38450010\nC,1,3500010,38450000\n"
         "D,1,3500010,38450010\n",
         "边界自相交"},
        {"3,,T,,面,,,,@\nA,1,3500000,38450000\nB,1,3500000,38450010\nA,1,3500000,38450000\n",
         "第1圈不足3个不同的界址点"},
        {"5,,R,,面,,,,@\nA,1,3500000,38450000\nB,1,3500000,38450010\nB2,1,3500000,38450010\n"
         "C,1,3500010,38450010\nD,1,3500010,38450000\n",
         "界址点“B2”与前一点“B”重合"},
        // A hole outside the outer ring, and one crossing it.
        {kSquare + "H1,2,3500100,38450100\nH2,2,3500100,38450110\nH3,2,3500110,38450110\n",
         "第2圈（内环）不在外圈之内"},
        {kSquare + "H1,2,3499990,38450030\nH2,2,3499990,38450040\nH3,2,3499980,38450040\n",
         "第1圈与第2圈相交"},
    };
    for (const Case& c : cases) {
        const ParcelFile file = Read(Header() + c.body);
        const SystemProjection projection(SystemOfParcelFile(file));
        const std::vector<ParcelFinding> findings = ReviewParcels(file, projection);
        if (c.finding.empty()) {
            EXPECT_TRUE(findings.empty()) << findings.front().message;
        } else {
            std::string all;
            for (const ParcelFinding& f : findings) {
                all += f.message + "\n";
            }
            EXPECT_NE(all.find(c.finding), std::string::npos) << c.finding << " in\n" << all;
        }
    }
}

TEST(ParcelFile, ChangesRewriteOnlyTheirLines) {
    // CRLF ends and the blanks around " 0.1234 " and " 3500000.12 " must survive the edits; only
    // the touched values change.
    const std::string text =
        "[属性描述]\r\n坐标系=西安80坐标系\r\n几度分带=3\r\n带号=38\r\n"
        "[地块坐标]\r\n5, 0.1234 ,D01,名,面,,,,@\r\n"
        "J1,1, 3500000.12 ,38450000.000\r\n";
    ParcelFile file = Read(text);
    SetParcelSystem(file, {Datum::kCgcs2000, 3, 39, true});
    // X keeps its 2 decimals (3500001.23456 becomes 3500001.23) and Y its 3 (39449999.9996 rounds
    // to 39450000.000).
    SetParcelPoint(file, 0, 0, 0, 3500001.23456, 39449999.9996);
    SetParcelArea(file, 0, 0.12345);
    EXPECT_EQ(WriteParcelFile(file),
              "[属性描述]\r\n坐标系=2000国家大地坐标系\r\n几度分带=3\r\n带号=39\r\n"
              "[地块坐标]\r\n5, 0.1235 ,D01,名,面,,,,@\r\n"
              "J1,1, 3500001.23 ,39450000.000\r\n");
    // A missing 带号 goes after the last header line.
    ParcelFile bare =
        Read("[属性描述]\n坐标系=西安80坐标系\n[地块坐标]\n1,,D,,点,,,,@\nJ,1,1,38450000\n");
    SetParcelSystem(bare, {Datum::kXian1980, 3, 38, true});
    EXPECT_EQ(WriteParcelFile(bare),
              "[属性描述]\n坐标系=西安80坐标系\n几度分带=3\n带号=38\n"
              "[地块坐标]\n1,,D,,点,,,,@\nJ,1,1,38450000\n");
    // The point line moves from index 4 to 6 because two lines were inserted before it, and the
    // stored indices follow.
    EXPECT_EQ(bare.parcels[0].rings[0].points[0].line, 6u);
}

TEST(ParcelFile, Recognised) {
    // A UTF-8 byte order mark, a blank line and leading blanks are skipped before the section name
    // is looked for.
    EXPECT_TRUE(LooksLikeParcelFile("\xEF\xBB\xBF\r\n [属性描述]\r\n"));
    EXPECT_TRUE(LooksLikeParcelFile(Header()));
    // The first non-blank line decides, so a later [属性描述] does not count.
    EXPECT_FALSE(LooksLikeParcelFile("P1,3500000,38450000\n[属性描述]\n"));
    EXPECT_FALSE(LooksLikeParcelFile(""));
}

}  // namespace
}  // namespace wayfrel
