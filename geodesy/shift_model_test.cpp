#include "shift_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "arithmetic_error.h"
#include "three_parameter_shift.h"

namespace wayfrel {
namespace {

// The worked example of EPSG Guidance Note 7-2 for method 1032 (WGS 72 to
// WGS 84, coordinate frame rotation), quoted to the centimetre (X rounds
// 3657660.774 up), and the
// direction of each parameter on its own.
TEST(BursaWolfForward, EpsgExampleAndTheSenseOfEachParameter) {
    const Coord3 wgs72{3657660.66, 255768.55, 5201382.11};
    const Coord3 out = BursaWolfForward(wgs72, {0, 0, 4.5, 0, 0, -0.554, 0.219});
    EXPECT_NEAR(out.C1, 3657660.78, 0.01);
    EXPECT_NEAR(out.C2, 255778.43, 0.01);
    EXPECT_NEAR(out.C3, 5201387.75, 0.01);

    const double r = 6400000, k = kRadiansPerArcSecond * r;
    struct Case {
        SevenParameters p;
        Coord3 in, expected;
    };
    const Case cases[] = {
        {{1, 2, 3, 0, 0, 0, 0}, {r, 0, 0}, {r + 1, 2, 3}},
        {{0, 0, 0, 0, 0, 0, 1}, {r, 0, 0}, {r + 6.4, 0, 0}},
        // A positive rotation of the frame about Z moves a point on the X axis
        // towards negative Y, one on the Y axis towards positive X.
        {{0, 0, 0, 0, 0, 1, 0}, {r, 0, 0}, {r, -k, 0}},
        {{0, 0, 0, 0, 0, 1, 0}, {0, r, 0}, {k, r, 0}},
        {{0, 0, 0, 1, 0, 0, 0}, {0, r, 0}, {0, r, -k}},
        {{0, 0, 0, 0, 1, 0, 0}, {0, 0, r}, {-k, 0, r}},
    };
    for (const Case& c : cases) {
        const Coord3 got = BursaWolfForward(c.in, c.p);
        EXPECT_NEAR(got.C1, c.expected.C1, 1e-8);
        EXPECT_NEAR(got.C2, c.expected.C2, 1e-8);
        EXPECT_NEAR(got.C3, c.expected.C3, 1e-8);
    }
}

TEST(BursaWolfInverse, UndoesTheForwardTransform) {
    const SevenParameters sets[] = {{-15.4, 120.7, 80.2, 3.1, -4.2, 7.5, -6.3},
                                    {100, -200, 50, -30, 25, -60, 40},
                                    {0, 0, 0, 0, 0, 0, 0}};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(-6.4e6, 6.4e6);
    for (const SevenParameters& p : sets) {
        for (int i = 0; i < 100; ++i) {
            const Coord3 local{coordinate(random), coordinate(random), coordinate(random)};
            const Coord3 back = BursaWolfInverse(BursaWolfForward(local, p), p);
            EXPECT_NEAR(back.C1, local.C1, 1e-8);
            EXPECT_NEAR(back.C2, local.C2, 1e-8);
            EXPECT_NEAR(back.C3, local.C3, 1e-8);
        }
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_THROW(BursaWolfForward({inf, 2, 3}, sets[0]), ArithmeticError);
    EXPECT_THROW(BursaWolfInverse({1, 2, 3}, {0, 0, 0, 0, 0, 0, -1e6}), ArithmeticError);
}

// With no rotation and no scale the seven-parameter conversion is the
// three-parameter one, to the last bit, wherever the points lie.
TEST(PlaneToWgs84Seven, ZeroRotationAndScaleGiveTheThreeParameterBits) {
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> northing(1.9e6, 6.0e6), easting(250000, 750000),
        height(-100, 5000), shift(-300, 300);
    const double meridians[] = {75, 87, 99, 105, 111, 117, 123, 129, 135};
    const char* datums[] = {"54", "80"};
    for (int i = 0; i < 10000; ++i) {
        const double x = northing(random), y = easting(random), h = height(random);
        const double dx = shift(random), dy = shift(random), dz = shift(random);
        const double l0 = meridians[i % 9];
        const char* datum = datums[i % 2];
        double B3 = 0, L3 = 0, B7 = 1, L7 = 1;
        PlaneToWgs84(x, y, B3, L3, l0, h, dx, dy, dz, datum);
        PlaneToWgs84(x, y, B7, L7, l0, h, SevenParameters{dx, dy, dz, 0, 0, 0, 0}, datum);
        ASSERT_EQ(B7, B3) << i;
        ASSERT_EQ(L7, L3) << i;
    }
}

TEST(PlaneToWgs84Seven, RotationMovesThePointAndFailuresLeaveOutputs) {
    // 1″ about Z turns the frame: at 110° E the point moves by about
    // 6.4e6·cos B·4.85e-6 ≈ 26 m along the parallel, i.e. ≈ 1″ of longitude less.
    double B0 = 0, L0 = 0, B1 = 0, L1 = 0;
    PlaneToWgs84(3500532, 437330, B0, L0, 111, 2600, SevenParameters{}, "54");
    PlaneToWgs84(3500532, 437330, B1, L1, 111, 2600, SevenParameters{0, 0, 0, 0, 0, 1, 0}, "54");
    EXPECT_NEAR((L1 - L0) * 3600, -1.0, 3e-5);  // two truncations to 10⁻⁵″
    EXPECT_NEAR(B1, B0, 3e-9);

    double B = -1, L = -2;
    EXPECT_THROW(
        PlaneToWgs84(3500532, 437330, B, L, 111, 2600, SevenParameters{0, 0, 0, 0, 0, 1, 0}, "99"),
        ArithmeticError);
    EXPECT_EQ(B, -1);
    EXPECT_EQ(L, -2);
}

}  // namespace
}  // namespace wayfrel

namespace wayfrel {
namespace {

// Chained and Reversed, which a GIS file's TOWGS84 is made of: exact for
// translations and scale, off by the rotations' products times the radius.
TEST(ShiftAlgebra, ChainedAndReversedAgreeWithTheStepsTheyReplace) {
    const SevenParameters first{598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 6.7};
    const SevenParameters then{-12.0, -120.0, -40.0, 0.3, -0.2, 0.6, 4.0};
    const SevenParameters three{15.0, -150.0, -80.0};
    const Coord3 points[] = {{-2148744.0, 4426641.0, 4044656.0}, {6378137.0, 0.0, 0.0}};
    for (const Coord3& x : points) {
        const auto distance = [](const Coord3& a, const Coord3& b) {
            return std::hypot(a.C1 - b.C1, a.C2 - b.C2, a.C3 - b.C3);
        };
        // |r1|·|r2|·R: 2.46″ and 0.7″ → 0.26 mm.
        EXPECT_LT(distance(BursaWolfForward(x, Chained(first, then)),
                           BursaWolfForward(BursaWolfForward(x, first), then)),
                  3e-4);
        // |r|²·R: 2.46″ → 0.9 mm.
        EXPECT_LT(distance(BursaWolfForward(BursaWolfForward(x, first), Reversed(first)), x), 1e-3);
        // Three parameters: exact to rounding.
        EXPECT_LT(distance(BursaWolfForward(BursaWolfForward(x, three), Reversed(three)), x), 1e-8);
    }
}

}  // namespace
}  // namespace wayfrel
