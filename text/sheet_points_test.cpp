#include "text/sheet_points.h"

#include <gtest/gtest.h>

namespace wayfrel {
namespace {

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
        EXPECT_EQ(points[0].row, 2u);
    }
}

TEST(SheetPoints, WithoutHeadingThePointListOrder) {
    const auto result =
        ReadSheetPoints(Rows({{}, {"K1", "31°37′30.774″", "110.5"}}), "S", true);
    ASSERT_TRUE(std::holds_alternative<std::vector<SheetPoint>>(result))
        << std::get<std::string>(result);
    const auto& points = std::get<std::vector<SheetPoint>>(result);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].first, 31.625215, 1e-6);
    EXPECT_EQ(points[0].second, 110.5);
    EXPECT_FALSE(points[0].h);
}

TEST(SheetPoints, ACellThatDoesNotReadNamesSheetRowAndColumn) {
    struct Case {
        std::vector<std::vector<std::string>> rows;
        std::string message;
    };
    const Case cases[] = {
        {{{"点名", "X", "Y"}, {"K1", "1", "2"}, {"K2", "3500,5", "2"}},
         "Sheet1 第3行 B列：“3500,5”不是有效的X"},
        {{{"Y", "X", "H", "name"}, {"2", "1", "abc", "K"}}, "Sheet1 第2行 C列：“abc”不是有效的高程"},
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

}  // namespace
}  // namespace wayfrel
