/*
 * Tests the far-point rule on hand-built positions, and the preview positions of runs produced by
 * GenerateGpx. Each FarCase pairs positions with the expected indices, so one test walks every
 * case and names the one that fails. RunOf runs the whole generator on a small list and marks the
 * test failed when no output comes back.
 */
#include "run/preview_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace wayfrel {
namespace {

struct FarCase {
    const char* what;
    std::vector<PlanePosition> positions;
    std::vector<std::size_t> far;
};

// Builds n points on a straight line, starting at the origin and going step east and step/2 north
// per point.
std::vector<PlanePosition> Line(int n, double step) {
    std::vector<PlanePosition> line;
    for (int i = 0; i < n; ++i) {
        line.push_back({i * step, i * step / 2.0});
    }
    return line;
}

// Returns a copy with point i replaced, to plant an outlier or a duplicate.
std::vector<PlanePosition> With(std::vector<PlanePosition> positions, std::size_t i,
                                PlanePosition moved) {
    positions[i] = moved;
    return positions;
}

TEST(FarPointsTest, FlagsWhatAWrongDigitMovesAndNothingOfAnEvenLine) {
    // In the doubled-point case, point 3 moves onto point 4's spot (400, 200), so it is a
    // duplicate and not an outlier. The two-wrong-points case shows that indices come back in list
    // order, not in order of distance.
    const FarCase cases[] = {
        {"an evenly spaced line, ends included", Line(200, 10.0), {}},
        {"two points far apart", Line(2, 5000.0), {}},
        {"a point 50 km off a 1.5 km line", With(Line(15, 100.0), 6, {50000.0, 0.0}), {6}},
        {"a wrong thousands digit", With(Line(15, 100.0), 3, {300.0, -4000.0}), {3}},
        {"a doubled point is no outlier", With(Line(15, 100.0), 3, {400.0, 200.0}), {}},
        {"all on one spot but one a metre away: under the floor",
         With(std::vector<PlanePosition>(9, PlanePosition{5.0, 5.0}), 8, {6.0, 5.0}),
         {}},
        {"all on one spot but one 20 m away",
         With(std::vector<PlanePosition>(9, PlanePosition{5.0, 5.0}), 0, {5.0, 25.0}),
         {0}},
        {"two wrong points, both listed in list order",
         With(With(Line(20, 10.0), 12, {0.0, 9000.0}), 2, {-7000.0, 0.0}),
         {2, 12}},
    };
    for (const FarCase& c : cases) {
        EXPECT_EQ(FarPoints(c.positions), c.far) << c.what;
    }
}

std::shared_ptr<const GenerateGpxOutput> RunOf(std::string list, Datum system) {
    GenerateGpxInput input;
    input.listText = std::move(list);
    input.system = system;
    GenerateGpxResult result = GenerateGpx(input);
    // This uses EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function
    // that returns a value; std::get below then throws if the run failed.
    EXPECT_TRUE(std::holds_alternative<GenerateGpxOutput>(result));
    return std::make_shared<const GenerateGpxOutput>(
        std::get<GenerateGpxOutput>(std::move(result)));
}

TEST(PreviewDataTest, PlanePointsAsTypedXUpYRight) {
    const PreviewData data(RunOf("A,3500532,437330\r\nB,3500386,437366", Datum::kXian1980));
    ASSERT_EQ(data.size(), 2u);
    EXPECT_TRUE(data.isPlane());
    EXPECT_EQ(data.positions()[1].east, 437366.0);
    EXPECT_EQ(data.positions()[1].north, 3500386.0);
    EXPECT_EQ(data.name(1), "B");
    EXPECT_EQ(data.line(1), 2u);
}

// The local plane keeps lengths: 0.01 degree of longitude at 30 degrees north
// is N cos(phi) dLambda = 964.863 m on the WGS-84 ellipsoid, 0.01 degree of
// latitude there 1108.525 m (the meridian arc); the median point is the origin.
TEST(PreviewDataTest, Wgs84PointsOnALocalPlaneAtTrueScale) {
    // The median latitude is 30 and the median longitude 114, both point O's, so O becomes the
    // origin.
    const PreviewData data(
        RunOf("O,30,114\r\nE,30,114.01\r\nN,30.01,114\r\n", Datum::kWgs84));
    ASSERT_EQ(data.size(), 3u);
    EXPECT_FALSE(data.isPlane());
    EXPECT_NEAR(data.positions()[0].east, 0.0, 1e-6);
    EXPECT_NEAR(data.positions()[0].north, 0.0, 1e-6);
    EXPECT_NEAR(data.positions()[1].east, 964.863, 0.01);
    EXPECT_NEAR(data.positions()[1].north, 0.0, 0.1);  // the plane drops 0.07 m below the arc
    EXPECT_NEAR(data.positions()[2].north, 1108.525, 0.01);
    EXPECT_NEAR(data.positions()[2].east, 0.0, 1e-6);
}

}  // namespace
}  // namespace wayfrel
