#include "common_point_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wayfrel {
namespace {

using Fields = std::vector<std::string>;

TEST(SplitCommonPointLine, EachSeparatorEndsOneFieldAndBlanksSplitOnlyWithoutThem) {
    const struct {
        std::string line;
        Fields fields;
    } cases[] = {
        {"P1,3500532,437330", {"P1", "3500532", "437330"}},
        {"P1\t3500532\t437330\t", {"P1", "3500532", "437330"}},
        {"P1 ,  3500532 ;437330", {"P1", "3500532", "437330"}},
        {"P1，3500532、437330；2600：1", {"P1", "3500532", "437330", "2600", "1"}},
        {"P1,,437330", {"P1", "", "437330"}},
        {"  P1   3500532  437330  ", {"P1", "3500532", "437330"}},
        {"P1\u30003500532", {"P1", "3500532"}},
        {"点 1,31°37′30.774″", {"点 1", "31°37′30.774″"}},
        // a quoted name holds its separators
        {"\"P,2\",3500532,437330", {"P,2", "3500532", "437330"}},
        {" \"P 2\"  3500532  437330", {"P 2", "3500532", "437330"}},
        {"\"P,2\"", {"P,2"}},
        {"\"P\"x,1", {"\"P\"x", "1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitCommonPointLine(c.line), c.fields) << c.line;
    }
}

CommonPointRow Row(const Fields& fields) {
    auto reading = ReadCommonPointFields(fields);
    if (auto* reason = std::get_if<std::string>(&reading)) {
        ADD_FAILURE() << *reason;
        return {};
    }
    return std::get<CommonPointRow>(reading);
}

TEST(ReadCommonPointFields, AnglesAsTheCalculatorAssemblesThemOrAsDecimalDegrees) {
    const CommonPointRow dms =
        Row({"P1", "3500532", "437330", "2600", "31°37′30.774″", "110°20'20.552\"", "2580"});
    EXPECT_EQ(dms.form, AngleForm::kPacked);
    EXPECT_EQ(dms.B84, 31.3730774);  // the calculator's "31.373077400"
    EXPECT_EQ(dms.L84, 110.2020552);
    EXPECT_EQ(dms.x, 3500532.0);
    EXPECT_EQ(dms.H84, 2580.0);
    EXPECT_FALSE(dms.zoneMeridian);

    const CommonPointRow chinese = Row({"P2", "1", "2", "3", "31度37分30.774秒", "110度20分", "4"});
    EXPECT_EQ(chinese.B84, 31.3730774);
    EXPECT_EQ(chinese.L84, 110.2);

    const CommonPointRow decimal = Row({"P3", "1", "2", "3", "31.5", "110.25", "-4.5"});
    EXPECT_EQ(decimal.form, AngleForm::kDecimalDegrees);
    EXPECT_EQ(decimal.B84, 31.5);
    EXPECT_EQ(decimal.H84, -4.5);

    // One of each: both become decimal degrees.
    const CommonPointRow mixed = Row({"P4", "1", "2", "3", "31°30′", "110.25", "0"});
    EXPECT_EQ(mixed.form, AngleForm::kDecimalDegrees);
    EXPECT_EQ(mixed.B84, 31.5);
    EXPECT_EQ(mixed.L84, 110.25);
}

TEST(ReadCommonPointFields, AZoneNumberInYNamesTheMeridian) {
    const struct {
        std::string y;
        double easting;
        double meridian;
    } cases[] = {{"19437330.5", 437330.5, 111.0},  // 6° zone 19
                 {"13500000", 500000.0, 75.0},    {"23500000", 500000.0, 135.0},
                 {"37437330", 437330.0, 111.0},  // 3° zone 37
                 {"24500000", 500000.0, 72.0},    {"45500000", 500000.0, 135.0}};
    for (const auto& c : cases) {
        const CommonPointRow row = Row({"P", "3500532", c.y, "0", "31", "110", "0"});
        EXPECT_EQ(row.y, c.easting) << c.y;
        ASSERT_TRUE(row.zoneMeridian) << c.y;
        EXPECT_EQ(*row.zoneMeridian, c.meridian) << c.y;
        EXPECT_EQ(ToCommonPoint(row, "80", 114.0).L0, c.meridian);
    }
    const CommonPoint plain =
        ToCommonPoint(Row({"P", "1", "437330", "0", "31", "110", "0"}), "80", 114.0);
    EXPECT_EQ(plain.L0, 114.0);
    EXPECT_EQ(plain.datumCode, "80");
}

TEST(ReadCommonPointFields, BadFieldsAreNamedAndQuoted) {
    const struct {
        Fields fields;
        std::string reason;
    } cases[] = {
        {{"P", "1", "2"}, "只有3项，应为7项：点名,X,Y,H,B,L,H84"},
        {{"P", "1", "2", "3", "31", "110", "0", "9"}, "有8项，应为7项：点名,X,Y,H,B,L,H84"},
        {{"", "1", "2", "3", "31", "110", "0"}, "点名为空"},
        {{"P", "1,5", "2", "3", "31", "110", "0"}, "X不是数字：“1,5”"},
        {{"P", "1", "12437330", "3", "31", "110", "0"},
         "Y的带号12无效（6°带为13～23，3°带为24～45）：“12437330”"},
        {{"P", "1", "4e5", "3", "31", "110", "0"}, "Y不是数字：“4e5”"},
        {{"P", "1", "2", "", "31", "110", "0"}, "H不是数字：“”"},
        {{"P", "1", "2", "3", "91", "110", "0"}, "B不是有效的纬度（十进制度或度°分′秒″）：“91”"},
        {{"P", "1", "2", "3", "31°60′", "110", "0"},
         "B不是有效的纬度（十进制度或度°分′秒″）：“31°60′”"},
        {{"P", "1", "2", "3", "31", "110°20′61″", "0"},
         "L不是有效的经度（十进制度或度°分′秒″）：“110°20′61″”"},
        {{"P", "1", "2", "3", "31", "110°x", "0"},
         "L不是有效的经度（十进制度或度°分′秒″）：“110°x”"},
        {{"P", "1", "2", "3", "31", "110", "h"}, "H84不是数字：“h”"},
    };
    for (const auto& c : cases) {
        const auto reading = ReadCommonPointFields(c.fields);
        ASSERT_TRUE(std::holds_alternative<std::string>(reading)) << c.reason;
        EXPECT_EQ(std::get<std::string>(reading), c.reason);
    }
}

TEST(ReadCommonPointList, SkipsOneHeadingAndBlankLinesAndNamesTheBadLine) {
    const auto good = ReadCommonPointList(
        "\xEF\xBB\xBF点名,X,Y,H,B,L,H84\r\n\r\nA,1,2,3,31,110,4\nB,5,6,7,32,111,8\r");
    ASSERT_TRUE(std::holds_alternative<std::vector<CommonPointRow>>(good));
    const auto& rows = std::get<std::vector<CommonPointRow>>(good);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "A");
    EXPECT_EQ(rows[1].H84, 8.0);

    const struct {
        std::string text;
        std::size_t line;
        std::string message;
    } bad[] = {
        {"A,1,2,3,31,110,4\n\nB,x,6,7,32,111,8\n", 3, "第3行X不是数字：“x”"},  // heading only first
        {"name,X\r\nA,1,2,3,31,110\r\n", 2, "第2行只有6项，应为7项：点名,X,Y,H,B,L,H84"},
        {"\n\n  \n", 0, "没有公共点（每行应为：点名,X,Y,H,B,L,H84）"},
        {"点名,X,Y,H,B,L,H84\n", 0, "没有公共点（每行应为：点名,X,Y,H,B,L,H84）"},
    };
    for (const auto& c : bad) {
        const auto reading = ReadCommonPointList(c.text);
        ASSERT_TRUE(std::holds_alternative<CommonPointListError>(reading)) << c.message;
        EXPECT_EQ(std::get<CommonPointListError>(reading).line, c.line);
        EXPECT_EQ(std::get<CommonPointListError>(reading).message, c.message);
    }
}

}  // namespace
}  // namespace wayfrel
