/*
 * Pins the forward conversion to fixed numbers and checks that round trips come back within the
 * error of one closed-form inverse step. It also checks that undefined points and unknown datum
 * codes throw ArithmeticError.
 */
#include "cartesian.h"

#include <gtest/gtest.h>

#include <ostream>

#include "arithmetic_error.h"

namespace wayfrel {
namespace {

TEST(GeodeticToCartesian, Examples) {
    const Coord3 origin = GeodeticToCartesian(0, 0, 0, "84");
    // With B = L = H = 0, sin β = 0 makes N equal a, so X is exactly the WGS-84 semi-major axis.
    EXPECT_EQ(origin.C1, 6378137.0);
    EXPECT_EQ(origin.C2, 0.0);
    EXPECT_EQ(origin.C3, 0.0);

    // The stored e² in Z and π = 3.14159265359 leave their traces at the pole.
    const Coord3 pole = GeodeticToCartesian(90, 0, 0, "84");
    EXPECT_NEAR(pole.C1, -6.6e-7, 0.05e-7);
    EXPECT_NEAR(pole.C3, 6356752.31429, 0.000005);

    const Coord3 point = GeodeticToCartesian(31.373030193602766, 110.20220872600059, 2600, "54");
    EXPECT_NEAR(point.C1, -1890245.5123, 0.00005);
    EXPECT_NEAR(point.C2, 5099199.6304, 0.00005);
    EXPECT_NEAR(point.C3, 3326526.9383, 0.00005);
}

// The expected values are what the single inverse step gives, not the inputs, and each case
// carries its own angle and height tolerances.
struct RoundTrip {
    double B, L, H;
    const char* code;
    double expectedB, expectedL, expectedH;
    double angleTolerance, heightTolerance;
};

// Lets gtest show a failing parameter case by its inputs and datum code.
void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.B << " " << c.L << " " << c.H << " on " << c.code;
}

class CartesianRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(CartesianRoundTrip, ComesBackWithinTheSingleStepError) {
    const RoundTrip& c = GetParam();
    const Coord3 xyz = GeodeticToCartesian(c.B, c.L, c.H, c.code);
    const Coord3 back = CartesianToGeodetic(xyz.C1, xyz.C2, xyz.C3, c.code);
    EXPECT_NEAR(back.C1, c.expectedB, c.angleTolerance);
    EXPECT_NEAR(back.C2, c.expectedL, c.angleTolerance);
    EXPECT_NEAR(back.C3, c.expectedH, c.heightTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CartesianRoundTrip,
    testing::Values(RoundTrip{31.373030193602766, 110.20220872600059, 2600, "54", 31.37303019358,
                              110.20220872600, 2600.0000109, 1e-11, 1e-7},
                    RoundTrip{30, 114, 0, "84", 30.00000000003, 114.0, -0.0000168, 1e-11, 1e-7},
                    // negative Y: the longitude stays in 0…360
                    RoundTrip{45.3, 250, 100, "84", 45.3, 250.0, 100.0, 1e-9, 1e-4}));

TEST(CartesianToGeodetic, UndefinedPointsThrow) {
    // Y = 0 makes the longitude's X / Y divide by zero.
    EXPECT_THROW(CartesianToGeodetic(6378137, 0, 1000, "84"), ArithmeticError);     // Y = 0
    // p = 0 makes Z / p divide by zero.
    EXPECT_THROW(CartesianToGeodetic(0, 0, 6356752, "84"), ArithmeticError);        // p = 0
    // Z = 0 gives a latitude of exactly 0, so the height's division by sin β throws.
    EXPECT_THROW(CartesianToGeodetic(3000000, 5000000, 0, "84"), ArithmeticError);  // latitude 0
    // An unknown datum code throws in both directions.
    EXPECT_THROW(CartesianToGeodetic(3000000, 5000000, 1000, "xx"), ArithmeticError);
    EXPECT_THROW(GeodeticToCartesian(30, 114, 0, "xx"), ArithmeticError);
}

}  // namespace
}  // namespace wayfrel
