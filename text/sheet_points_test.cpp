/*
 * Tests the sheet readers on small in-memory sheets. They cover heading recognition in several
 * languages and orders, positional reading without a heading, the exact messages for unreadable
 * cells, column letters past Z, and how SheetAsListText keeps sheet rows as text lines.
 */
#include "text/sheet_points.h"

#include <gtest/gtest.h>

namespace wayfrel {
namespace {

// Numbers the rows 1, 2, … as a sheet shows them, so each expected row number in points and
// messages is the vector index plus one.
std::vector<SheetRow> Rows(std::vector<std::vector<std::string>> cells) {
    std::vector<SheetRow> rows;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        rows.push_back({i + 1, std::move(cells[i])});
    }
    return rows;
}

TEST(SheetPoints, ColumnsFoundByHeadingInAnyOrderAndLanguage) {
    struct Case {
        std::vector<std::string> heading;
        std::vector<std::string> row;
        bool geographic;
    };
    // Each case places the same point in a different column order. Plane cases use north/east
    // words and geographic ones latitude/longitude words, and the same values must come out in
    // first/second order.
    const Case cases[] = {
        {{"点名", "X", "Y", "H"}, {"K1", "3500532.017", "437330.021", "12.5"}, false},
        {{"Easting", "Name", "Northing", "h"}, {"437330.021", "K1", "3500532.017", "12.5"}, false},
        {{"高程", "东", "北", "名称"}, {"12.5", "437330.021", "3500532.017", "K1"}, false},
        {{"纬度", "经度", "点名", "高程"}, {"35.017", "137.021", "K1", "12.5"}, true},
        {{"name", "lon", "lat", "ele"}, {"K1", "137.021", "35.017", "12.5"}, true},
    };
    for (const Case& c : cases) {
        const auto result = ReadSheetPoints(Rows({c.heading, c.row}), "Sheet1", c.geographic);
        ASSERT_TRUE(std::holds_alternative<std::vector<SheetPoint>>(result)) << c.heading[0];
        const auto& points = std::get<std::vector<SheetPoint>>(result);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].name, "K1");
        EXPECT_EQ(points[0].first, c.geographic ? 35.017 : 3500532.017);
        EXPECT_EQ(points[0].second, c.geographic ? 137.021 : 437330.021);
        EXPECT_EQ(points[0].h, 12.5);
        // The heading is row 1, so the single point comes from row 2.
        EXPECT_EQ(points[0].row, 2u);
    }
}

TEST(SheetPoints, WithoutHeadingThePointListOrder) {
    // The empty first row is blank and skipped, so row 2 is read positionally. Its B cell reads
    // only as degrees: 31 + 37/60 + 30.774/3600 = 31.625215.
    const auto result = ReadSheetPoints(Rows({{}, {"K1", "31°37′30.774″", "110.5"}}), "S", true);
    ASSERT_TRUE(std::holds_alternative<std::vector<SheetPoint>>(result))
        << std::get<std::string>(result);
    const auto& points = std::get<std::vector<SheetPoint>>(result);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].first, 31.625215, 1e-6);
    EXPECT_EQ(points[0].second, 110.5);
    // The row has no D cell, so the height stays unset.
    EXPECT_FALSE(points[0].h);
}

TEST(SheetPoints, ACellThatDoesNotReadNamesSheetRowAndColumn) {
    struct Case {
        std::vector<std::vector<std::string>> rows;
        std::string message;
    };
    // In order, the cases check that a comma is not a decimal point (column B, row 3) and that the
    // H heading sits in column C. They also check that without a heading an empty C cell is read
    // as the Y value, and that a heading naming X but not Y fails on the heading row itself.
    const Case cases[] = {
        {{{"点名", "X", "Y"}, {"K1", "1", "2"}, {"K2", "3500,5", "2"}},
         "Sheet1 第3行 B列：“3500,5”不是有效的X"},
        {{{"Y", "X", "H", "name"}, {"2", "1", "abc", "K"}},
         "Sheet1 第2行 C列：“abc”不是有效的高程"},
        {{{"K1", "1", ""}}, "Sheet1 第1行 C列：“”不是有效的Y"},
        {{{"点名", "X", "H"}}, "Sheet1 第1行：标题行中找不到X/北和Y/东列"},
    };
    for (const Case& c : cases) {
        const auto result = ReadSheetPoints(Rows(c.rows), "Sheet1", false);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.message;
        EXPECT_EQ(std::get<std::string>(result), c.message);
    }
}

TEST(SheetPoints, ColumnLettersPastZ) {
    EXPECT_EQ(ColumnLetters(0), "A");
    EXPECT_EQ(ColumnLetters(25), "Z");
    EXPECT_EQ(ColumnLetters(26), "AA");
    EXPECT_EQ(ColumnLetters(701), "ZZ");
    EXPECT_EQ(ColumnLetters(702), "AAA");
}

TEST(SheetPoints, HeadingRowRecognisedOnlyByKnownWords) {
    struct Case {
        std::vector<std::vector<std::string>> rows;
        bool geographic;
        bool heading;
    };
    // These cases pin which words the heading table accepts: lat/lon only for geographic sheets,
    // 点号 and X坐标-style headings accepted, 北向 and 东向 not. A leading blank row is passed over, and
    // an empty sheet has no heading.
    const Case cases[] = {
        {{{}, {"Y", "点名", "X"}}, false, true},
        {{{"lat", "lon"}}, true, true},
        {{{"lat", "lon"}}, false, false},  // a plane list's heading names X and Y
        {{{"K1", "3500532", "437330"}}, false, false},
        {{{"点号", "X坐标", "Y坐标"}}, false, true},
        {{{"坐标", "北向", "东向"}}, false, false},
        {{}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartsWithHeading(Rows(c.rows), c.geographic), c.heading)
            << (c.rows.empty() || c.rows.back().empty() ? "" : c.rows.back()[0]);
    }
}

TEST(SheetPoints, SheetAsListTextKeepsRowsAsLines) {
    const std::vector<ListColumn> columns = {
        {PointColumn::kName}, {PointColumn::kNorth}, {PointColumn::kEast}, {PointColumn::kHeight}};
    struct Case {
        std::vector<std::vector<std::string>> rows;
        std::string text;  // or the message
        bool headed;
    };
    // In the first case, heading row 1 becomes an empty line and row 2 is reordered to name, X, Y,
    // H. Blank row 3 stays an empty line, and row 4 follows.
    const Case cases[] = {
        // By heading, in another order; the heading row and a blank row stay lines.
        {{{"Y", "H", "点名", "X"}, {"437330", "12", "K1", "3500532"}, {}, {"1", "2", "K2", "3"}},
         "\nK1\t3500532\t437330\t12\n\nK2\t3\t1\t2\n",
         true},
        // Without a heading: the cells as they stand.
        {{{"K1", "3500532", "437330"}}, "K1\t3500532\t437330\n", false},
        // A heading that lacks a column.
        {{{"点名", "X", "Y"}}, "S 第1行：标题行中找不到“h”列", false},
        // A cell that would split.
        {{{"K,1", "1", "2"}}, "S 第1行 A列：“K,1”含有分隔符，不能作为一个字段读入", false},
        {{{"K1", "1", "2：3"}}, "S 第1行 C列：“2：3”含有分隔符，不能作为一个字段读入", false},
    };
    // A text result is checked for its text and headed flag, and an error result is checked
    // against the same text field.
    for (const Case& c : cases) {
        const auto result = SheetAsListText(Rows(c.rows), "S", columns);
        if (const auto* made = std::get_if<SheetListText>(&result)) {
            EXPECT_EQ(made->text, c.text);
            EXPECT_EQ(made->headed, c.headed) << c.text;
        } else {
            EXPECT_EQ(std::get<std::string>(result), c.text);
        }
    }
    // An optional column the heading lacks leaves no field; other cells go
    // after the columns only when kept.
    const std::vector<ListColumn> optional = {{PointColumn::kName},
                                              {PointColumn::kNorth},
                                              {PointColumn::kEast},
                                              {PointColumn::kHeight, true}};
    // The heading maps 点名 to D, X to C and Y to B. 备注 in A matches no column, and H is absent but
    // optional.
    const auto rows = Rows({{"备注", "Y", "X", "点名"}, {"旧点", "2", "1", "K1"}});
    const auto dropped = SheetAsListText(rows, "S", optional);
    ASSERT_TRUE(std::holds_alternative<SheetListText>(dropped));
    // The absent optional height comes last, so it adds no empty field, and the unmapped cell from
    // column A is dropped.
    EXPECT_EQ(std::get<SheetListText>(dropped).text, "\nK1\t1\t2\n");
    const auto kept = SheetAsListText(rows, "S", optional, true);
    ASSERT_TRUE(std::holds_alternative<SheetListText>(kept));
    // With keepOthers, the unmapped cell from column A follows the mapped ones.
    EXPECT_EQ(std::get<SheetListText>(kept).text, "\nK1\t1\t2\t旧点\n");
}

}  // namespace
}  // namespace wayfrel
