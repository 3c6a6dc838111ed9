/*
 * Tests the text form of local models and the local point list. A plane four-parameter model with
 * a quadratic height fit is printed and read back; it must match the solved values bit for bit and
 * print to the same text again. Model lines with one fault each must be refused with the expected
 * Chinese reason. The point list reader must take comma- and blank-separated rows after a heading
 * line, and must name the line and the field of a bad value.
 */
#include "text/local_model_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace wayfrel {
namespace {

TEST(LocalModelText, PrintedModelReadsBackBitForBit) {
    LocalModel model;
    // Values with long binary tails, such as -3350.100000000326, only survive the round trip if
    // the printed spelling is the shortest one that reads back to the same double, not a rounded
    // decimal.
    model.plane = FourParameters{-3350.100000000326, 1210.4, 95.00000000012, -23.1};
    HeightFit fit;
    fit.kind = HeightFitKind::kQuadratic;
    fit.centroid = {3500123.4567, 437000.1};
    // The quadratic kind is given six coefficients; 1.0 / 3.0 has no finite decimal form, so it
    // reads back equal only if enough digits are printed.
    fit.coefficients = {-12.3, 0.012, -0.034, 0.0021, -0.0013, 1.0 / 3.0};
    fit.hull = {{3500000, 437000}, {3501000.25, 437000}, {3500000, 438000.5}};
    model.height = fit;
    const std::string text = LocalModelText(model);
    const auto read = ReadLocalModelText(text);
    ASSERT_TRUE(std::holds_alternative<LocalModel>(read)) << std::get<std::string>(read);
    const LocalModel& back = std::get<LocalModel>(read);
    ASSERT_TRUE(back.plane && back.height);
    // Compares the bytes rather than the values, so a difference in the last bit of any of the
    // four fields fails.
    EXPECT_EQ(0, std::memcmp(&*back.plane, &*model.plane, sizeof(FourParameters)));
    EXPECT_EQ(back.height->kind, fit.kind);
    EXPECT_EQ(back.height->centroid.north, fit.centroid.north);
    EXPECT_EQ(back.height->coefficients, fit.coefficients);
    ASSERT_EQ(back.height->hull.size(), 3u);
    EXPECT_EQ(back.height->hull[1].north, 3501000.25);
    // Printing the read-back model must give the very same text, so the spelling is stable over a
    // round trip.
    EXPECT_EQ(LocalModelText(back), text);
}

TEST(LocalModelText, BadTextNamesTheKey) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"four:x0=1,y0=2,rot=3\n", "四参数缺少ppm"},
        {"four:x0=1,y0=2,rot=3,ppm=4,x0=5\n", "四参数的x0重复"},
        {"four:x0=1,y0=2,rot=abc,ppm=4\n", "四参数的rot不对：“abc”"},
        {"four:x0=1,y0=2,rot=3,ppm=4,k=1\n", "四参数没有“k”这一项"},
        {"height:kind=plane,n0=1,e0=2,c=1/2,hull=1/2\n", "高程拟合的c应有3个系数"},
        {"height:kind=cubic,n0=1,e0=2,c=1,hull=1/2\n", "高程拟合的kind不对：“cubic”"},
        {"height:kind=constant,n0=1,e0=2,c=1\n", "高程拟合缺少hull"},
        {"seven:dx=1\n", "不认识的一行：“seven:dx=1”"},
    };
    // Each case has exactly one fault. The reader must stop on it with this exact message, which
    // names the part (四参数 or 高程拟合) and the key or value at fault.
    for (const auto& c : cases) {
        const auto read = ReadLocalModelText(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.text;
        EXPECT_EQ(std::get<std::string>(read), c.message);
    }
}

TEST(LocalPointList, ReadsPlanePairsAndNamesBadFields) {
    const auto rows = ReadLocalPointList(
        "点名,X,Y,h,x,y,H\nK1,3500000,437000,40.5,1000,2000,52.1\nK2 3500100 437200 41 1100 2200 "
        "53\n");
    ASSERT_TRUE((std::holds_alternative<std::vector<LocalPointRow>>(rows)));
    const auto& r = std::get<std::vector<LocalPointRow>>(rows);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].name, "K2");
    EXPECT_EQ(r[1].to.east, 2200.0);
    EXPECT_EQ(r[0].local, 52.1);
    const auto bad = ReadLocalPointList("K1,3500000,437000,40.5,1000,2000x,52.1\n");
    ASSERT_TRUE(std::holds_alternative<LocalPointListError>(bad));
    EXPECT_EQ(std::get<LocalPointListError>(bad).message, "第1行的y不是数字：“2000x”");
    // A row one field short (no H) is refused, and its line number is 1.
    const auto short_ = ReadLocalPointList("K1,3500000,437000,40.5,1000,2000\n");
    EXPECT_EQ(std::get<LocalPointListError>(short_).line, 1u);
}

}  // namespace
}  // namespace wayfrel
