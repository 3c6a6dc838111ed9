/*
 * Checks GaussInverse against packed latitude and longitude for the "54", "80" and "84" datum
 * codes. It also pins the exact bits of one result, refuses unknown codes, and turns overflow into
 * ArithmeticError.
 */
#include "gauss_inverse.h"

#include <gtest/gtest.h>

#include <ostream>

#include "arithmetic_error.h"
#include "packed_angle.h"

namespace wayfrel {
namespace {

struct GaussCase {
    double x, y, L0;
    const char* code;
    double B, L;
};

void PrintTo(const GaussCase& c, std::ostream* os) {
    *os << c.x << " " << c.y << " L0=" << c.L0 << " on " << c.code;
}

class GaussInverseTest : public testing::TestWithParam<GaussCase> {};

TEST_P(GaussInverseTest, GivesPackedLatitudeAndLongitude) {
    const GaussCase& c = GetParam();
    const Coord3 result = GaussInverse(c.x, c.y, c.L0, c.code);
    // The packed value is compared directly, to 10⁻¹⁰.
    EXPECT_NEAR(result.C1, c.B, 1e-10);
    // Compared as angles: 114°30′ may come back as 114°29′59.99999…″.
    EXPECT_NEAR(DmsToRad(result.C2), DmsToRad(c.L), 1e-11);
    EXPECT_EQ(result.C3, 0.0);
}

// 437330 and 562670 lie 62670 m either side of the 500000 false easting, so the latitude is the
// same and the longitudes mirror each other about 111°.
INSTANTIATE_TEST_SUITE_P(
    Examples, GaussInverseTest,
    testing::Values(GaussCase{0, 500000, 117, "54", 0, 117},
                    GaussCase{4000000, 500000, 117, "80", 36.0748994005, 117},
                    GaussCase{3500532, 437330, 111, "54", 31.3730301936, 110.2022087260},
                    GaussCase{3500532, 437330, 111, "80", 31.3732267089, 110.2022034546},
                    GaussCase{3500532, 437330, 111, "84", 31.3732320048, 110.2022033051},
                    // the mirror of 110°20′22.087″ about 111°
                    GaussCase{3500532, 562670, 111, "54", 31.3730301936, 111.3937912740},
                    // a whole-minute central meridian is 114°30′
                    GaussCase{4000000, 500000, 114.3, "80", 36.0748994005, 114.3}));

// The bits the datum conversion later relies on; the Cartesian examples start
// from exactly this value.
TEST(GaussInverse, ReproducesTheReferenceBits) {
    const Coord3 result = GaussInverse(3500532, 437330, 111, "54");
    // Exact equality holds only while the order of the floating-point operations stays the same.
    EXPECT_EQ(result.C1, 31.373030193602766);
    EXPECT_EQ(result.C2, 110.20220872600059);
}

TEST(GaussInverse, UnknownDatumCodeThrows) {
    // Codes must match exactly: an empty code, an unlisted number, a name or a trailing space is
    // refused.
    for (const char* code : {"", "55", "WGS84", "54 "}) {
        EXPECT_THROW(GaussInverse(3500532, 437330, 111, code), ArithmeticError) << code;
    }
}

TEST(GaussInverse, OverflowThrowsInsteadOfReturningInfinity) {
    // An easting of 10³⁰⁰ makes the powers of D overflow; Finite or Div must throw instead of
    // letting infinity through.
    EXPECT_THROW(GaussInverse(3500532, 1e300, 111, "54"), ArithmeticError);
}

}  // namespace
}  // namespace wayfrel
