/*
 * Checks that ReadWgs84List reads names, angles and optional heights, and that it stops at the
 * first bad line, reporting the line number and part of the message.
 */
#include "wgs84_list.h"

#include <gtest/gtest.h>

namespace wayfrel {
namespace {

TEST(ReadWgs84ListTest, ReadsNamesAnglesAndOptionalHeightsSkippingAHeading) {
    const auto read = ReadWgs84List(
        "点名,B,L,H\r\nA,31.5,110.25\r\n\r\nB\t31°37′30″\t110°20′\t2580\r\nC;-1;359;\r\n");
    const auto& points = std::get<std::vector<Wgs84ListPoint>>(read);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].name, "A");
    EXPECT_DOUBLE_EQ(points[0].latitude, 31.5);
    EXPECT_FALSE(points[0].height);
    EXPECT_EQ(points[1].line, 4u);
    EXPECT_NEAR(points[1].latitude, 31.625, 1e-12);
    EXPECT_NEAR(points[1].longitude, 110 + 1 / 3.0, 1e-12);
    EXPECT_EQ(points[1].height, 2580.0);
    EXPECT_DOUBLE_EQ(points[2].longitude, 359.0);
    EXPECT_FALSE(points[2].height);
}

TEST(ReadWgs84ListTest, ABadLineStopsNamingItsNumber) {
    struct Case {
        const char* text;
        std::size_t line;
        const char* says;
    };
    // "B,31," has three fields with an empty L, so it fails on L rather than on the field count.
    // "3I.5" holds a letter I, and "&H1F" is not accepted as a number either.
    for (const Case& c :
         {Case{"A,31,110\nB,x,110\n", 2, "第2行第2列（B）不是纬度"},
          Case{"A,31,110\nB,31\n", 2, "第2行应为"}, Case{"A,91,110\n", 1, "第1行的经纬度超出范围"},
          Case{"A,31,110,1m\n", 1, "第1行第4列（H）不是数字"},
          Case{"A,31,1,2\nB,31,\n", 2, "第2行第3列（L）不是经度"},
          // blank-separated d m s makes more than four fields
          Case{"A,31:37:30,110:20:20\nP1 31 37 30.774 110 20 23.752\n", 2, "第2行有7个字段"},
          Case{"A\t31.5\t110,3\n", 1, "第1行用制表符或分号分隔"},
          Case{"A,3I.5,110\n", 1, "第1行第2列（B）不是纬度"},
          Case{"A,&H1F,110\n", 1, "第1行第2列（B）不是纬度"}}) {
        const auto read = ReadWgs84List(c.text);
        ASSERT_TRUE(std::holds_alternative<Wgs84ListError>(read)) << c.text;
        const Wgs84ListError& error = std::get<Wgs84ListError>(read);
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
    }
}

}  // namespace
}  // namespace wayfrel
