/*
 * Tests the packed ddd.mmss conversions with parameterised examples, every whole-minute value
 * below 360°, sign symmetry, RadToDms examples, and throwing on non-finite input or results.
 * Expected values use kTwelveDigitPi, as the converters do.
 */
#include "packed_angle.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

#include "arithmetic_error.h"

namespace wayfrel {
namespace {

struct DmsCase {
    double packed;
    double expectedRadians;
};

// Failure output names a parameterised case by its packed value.
void PrintTo(const DmsCase& c, std::ostream* os) {
    *os << c.packed;
}

class DmsToRadTest : public testing::TestWithParam<DmsCase> {};

TEST_P(DmsToRadTest, MatchesWrittenDegreesMinutesSeconds) {
    EXPECT_DOUBLE_EQ(DmsToRad(GetParam().packed), GetParam().expectedRadians);
}

// 30.123456 reads as 30°, 12′ and 34.56″.
INSTANTIATE_TEST_SUITE_P(
    Examples, DmsToRadTest,
    testing::Values(DmsCase{0.0, 0.0}, DmsCase{117.0, 2.0420352248335},
                    DmsCase{30.2, (30.0 + 20.0 / 60.0) * kTwelveDigitPi / 180.0},
                    DmsCase{114.3, 114.5 * kTwelveDigitPi / 180.0},
                    DmsCase{30.0075, (30.0 + 75.0 / 3600.0) * kTwelveDigitPi / 180.0},
                    DmsCase{30.123456,
                            (30.0 + 12.0 / 60.0 + 34.56 / 3600.0) * kTwelveDigitPi / 180.0}));

// A whole-minute value never loses a minute, also where 1e-15 vanishes
// against the value (|x| >= 16) and the stored double lies below the decimal.
TEST(DmsToRad, WholeMinutesAreExactAtEveryMagnitude) {
    EXPECT_EQ(DmsToRad(114.3), 114.5 * kTwelveDigitPi / 180.0);
    EXPECT_EQ(DmsToRad(30.2), (20.0 / 60.0 + 30.0) * kTwelveDigitPi / 180.0);
    // These are 21,600 values. ASSERT stops at the first failure and reports its degrees and
    // minutes.
    for (int degrees = 0; degrees < 360; ++degrees) {
        for (int minutes = 0; minutes < 60; ++minutes) {
            const double packed = degrees + minutes / 100.0;
            const double expected = (minutes / 60.0 + degrees) * kTwelveDigitPi / 180.0;
            ASSERT_NEAR(DmsToRad(packed), expected, 1e-13) << degrees << "° " << minutes << "'";
        }
    }
}

TEST(DmsToRad, NegativeAnglesMirrorPositiveOnes) {
    for (double packed : {30.123456, 114.3, 0.5, 250.0}) {
        EXPECT_EQ(DmsToRad(-packed), -DmsToRad(packed)) << packed;
        EXPECT_EQ(RadToDms(-packed / 100.0), -RadToDms(packed / 100.0)) << packed;
    }
}

TEST(RadToDms, Examples) {
    EXPECT_EQ(RadToDms(0.0), 0.0);
    EXPECT_NEAR(RadToDms(0.5), 28.38524031235294, 1e-13);
    // Dividing the same kTwelveDigitPi back out makes π/6 come out as exactly 30.
    EXPECT_EQ(RadToDms(kTwelveDigitPi / 6.0), 30.0);
    const double roundTrip = RadToDms(DmsToRad(30.123456));
    // The round trip is not bit-identical but agrees within 1e-11.
    EXPECT_NE(roundTrip, 30.123456);
    EXPECT_NEAR(roundTrip, 30.123456, 1e-11);
}

TEST(PackedAngle, NonFiniteInputOrResultThrows) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double bad : {inf, -inf, nan}) {
        EXPECT_THROW(DmsToRad(bad), ArithmeticError);
        EXPECT_THROW(RadToDms(bad), ArithmeticError);
    }
    // The largest finite double still throws, because multiplying it by π (or by 180/π) overflows
    // to infinity.
    EXPECT_THROW(DmsToRad(std::numeric_limits<double>::max()), ArithmeticError);
    EXPECT_THROW(RadToDms(std::numeric_limits<double>::max()), ArithmeticError);
}

}  // namespace
}  // namespace wayfrel
