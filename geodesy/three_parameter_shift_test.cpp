/*
 * Checks the plane-to-WGS-84 conversion and the shift solve against worked figures, and checks
 * that failures throw without writing outputs. Also checks that the packed degrees-minutes-seconds
 * reader agrees exactly with a literal 15-significant-digit text rule. The parameterized cases
 * pair packed inputs with the decimal degrees they must read as. A randomized test compares
 * PackedTextToDecimalDegrees with ThroughFormattedText over a million angles plus digit-boundary
 * values.
 */
#include "three_parameter_shift.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <charconv>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "arithmetic_error.h"

namespace wayfrel {
namespace {

TEST(PlaneToWgs84, EllipsoidChangeAloneWithZeroShift) {
    double B = 0, L = 0;
    PlaneToWgs84(3500532, 437330, B, L, 111, 2600, 0, 0, 0, "54");
    EXPECT_NEAR(B, 31.6251056056, 1e-10);
    EXPECT_NEAR(L, 110.3394686833, 1e-10);
    // EXPECT_EQ rather than a tolerance: 31.373038018813 must read exactly as 31°, 37′ and then
    // the seven digits 3038018 as seconds·10⁵, over 3600·10⁵.
    EXPECT_EQ(B, 31 + 37.0 / 60 + 3038018.0 / 360000000);   // from the text 31.373038018813
    EXPECT_EQ(L, 110 + 20.0 / 60 + 2208726.0 / 360000000);  // from the text 110.202208726002

    // Same input on ellipsoid code 80: changing only the ellipsoid moves B by about 0.00052° and L
    // by about −0.000015°.
    PlaneToWgs84(3500532, 437330, B, L, 111, 2600, 0, 0, 0, "80");
    EXPECT_NEAR(B, 31.6256295361, 1e-10);
    EXPECT_NEAR(L, 110.3394540389, 1e-10);
}

TEST(PlaneToWgs84, WestOfGreenwichComesBackAbove180) {
    // 30°N 110°W on Krasovsky, on the meridian of its zone
    double B = 0, L = 0;
    // L0 = 250 reads as 250° 00′, and longitudes come out in 0…360, so a point at 110°W comes back
    // near 250 rather than −110.
    PlaneToWgs84(3320000, 500000, B, L, 250, 0, 0, 0, 0, "54");
    EXPECT_NEAR(L, 250.0, 0.01);
    EXPECT_GT(B, 29.9);
}

TEST(SolveShiftParameters, ExampleAndRoundTrip) {
    double DX = 0, DY = 0, DZ = 0;
    SolveShiftParameters(3500532, 437330, 31.3730774, 110.2020552, 111, 2600, 2580, DX, DY, DZ,
                         "54");
    EXPECT_NEAR(DX, 78.2679, 0.00005);
    EXPECT_NEAR(DY, -94.6853, 0.00005);
    EXPECT_NEAR(DZ, -57.1745, 0.00005);

    // Back through the conversion: 31°37′30.774″, 110°20′20.552″ to within the
    // 10⁻⁵″ the text conversion truncates (plus the single-step latitude).
    double B = 0, L = 0;
    PlaneToWgs84(3500532, 437330, B, L, 111, 2600, DX, DY, DZ, "54");
    // One 10⁻⁵ arc-second in degrees; the allowance of two covers the truncation of the packed
    // text.
    const double arcSecondE5 = 1e-5 / 3600.0;
    EXPECT_NEAR(B, 31.625215, 2 * arcSecondE5);
    EXPECT_NEAR(L, 110.3390422222, 2 * arcSecondE5);
}

TEST(DatumProcedures, FailuresThrowAndLeaveOutputsUntouched) {
    double B = -1, L = -2;
    // An unrecognised datum code must throw before B or L is written.
    EXPECT_THROW(PlaneToWgs84(3500532, 437330, B, L, 111, 2600, 0, 0, 0, "99"), ArithmeticError);
    // a shift that puts the point onto Y = 0 on WGS-84
    double DX = -3, DY = -4, DZ = -5;
    SolveShiftParameters(3500532, 437330, 31.3730774, 110.2020552, 111, 2600, 2580, DX, DY, DZ,
                         "54");
    EXPECT_THROW(PlaneToWgs84(0, 500000, B, L, 0, 0, 0, 0, 0, "84"), ArithmeticError);  // p = 0
    // A height of 1e308 m must also be rejected; B and L then still hold −1 and −2 after all three
    // failures.
    EXPECT_THROW(PlaneToWgs84(3500532, 437330, B, L, 111, 1e308, 0, 0, 0, "54"), ArithmeticError);
    EXPECT_EQ(B, -1);
    EXPECT_EQ(L, -2);

    // Fresh sentinels, so the shift solve's failures are checked on values it has never written.
    double sx = -3, sy = -4, sz = -5;
    EXPECT_THROW(
        SolveShiftParameters(3500532, 437330, 31.3, 110.2, 111, 2600, 2580, sx, sy, sz, "xx"),
        ArithmeticError);
    // An infinite WGS-84 height must throw before DX, DY and DZ are assigned.
    EXPECT_THROW(SolveShiftParameters(3500532, 437330, 31.3, 110.2, 111, 2600,
                                      std::numeric_limits<double>::infinity(), sx, sy, sz, "54"),
                 ArithmeticError);
    EXPECT_EQ(sx, -3);
    EXPECT_EQ(sy, -4);
    EXPECT_EQ(sz, -5);
}

struct TextCase {
    double packed;
    double expected;
};

// Lets gtest name a failing parameterized case by its packed input.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.packed;
}

class PackedTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(PackedTextTest, ReadsDegreesMinutesAndTruncatedSeconds) {
    EXPECT_EQ(PackedTextToDecimalDegrees(GetParam().packed), GetParam().expected);
}

// The decimals are padded to nine digits, so 9.5 reads as 9° 50′ and 30.1 as 30° 10′, not as
// decimal fractions of a degree. 1e-300 formats to all-zero decimals and reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Examples, PackedTextTest,
    testing::Values(TextCase{31.373038018813, 31 + 37.0 / 60 + 3038018.0 / 360000000},
                    TextCase{110.202208726002, 110 + 20.0 / 60 + 2208726.0 / 360000000},
                    TextCase{9.5, 9 + 50.0 / 60}, TextCase{30.1, 30 + 10.0 / 60},
                    TextCase{10.0, 10.0},
                    TextCase{31.12345, 31 + 12.0 / 60 + 3450000.0 / 360000000}, TextCase{0.0, 0.0},
                    // 15 significant digits round 29.99999999999999964 up to "30"
                    TextCase{29.999999999999999, 30.0},
                    // outside the served region: the same digit rule, sign restored
                    TextCase{0.5, 50.0 / 60},
                    TextCase{-31.373038018813, -(31 + 37.0 / 60 + 3038018.0 / 360000000)},
                    TextCase{0.00001234, 12340.0 / 360000000}, TextCase{1e-300, 0.0}));

// The text rule read literally: format with 15 significant digits, no exponent,
// and take the characters. Independent of the fast digit extraction.
double ThroughFormattedText(double value) {
    // to_chars with 15 significant digits may choose exponent form. The branch below rewrites that
    // form as plain digits before the characters are split.
    char buffer[512];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    std::string text(buffer, end);
    if (const auto e = text.find('e'); e != std::string::npos) {
        const int exponent = std::stoi(text.substr(e + 1));
        std::string digits = text.substr(0, e);
        digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
        // Negative exponents put −exponent−1 zeros after "0.": 1.2345e-05 becomes 0.000012345.
        // Positive ones pad the digits with zeros to exponent+1 places: 15 digits at e+17 get
        // three zeros.
        text = exponent < 0 ? "0." + std::string(-exponent - 1, '0') + digits
                            : digits + std::string(exponent + 1 - digits.size(), '0');
    }
    // Degrees are everything before the point. The first two decimals are minutes and the next
    // seven are seconds·10⁵; anything past the ninth decimal is dropped by resize.
    const auto point = text.find('.');
    const std::string degrees = text.substr(0, point);
    std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
    decimals.resize(9, '0');
    return (std::stod(degrees) + std::stod(decimals.substr(0, 2)) / 60.0) +
           std::stod(decimals.substr(2, 7)) / 360000000.0;
}

TEST(PackedText, AgreesWithTheLiteralTextRule) {
    std::mt19937_64 engine(7);
    std::uniform_real_distribution<double> angle(0.0, 360.0);
    // Hand-picked values sit where 15-digit rounding carries into the integer part
    // (9.999999999999999 becomes 10) or where the integer part changes length.
    std::vector<double> values = {1.0,
                                  9.999999999999999,
                                  99.99999999999999,
                                  359.9999999999999,
                                  100.0 + 1.0 / 8192,
                                  10.0 + 1.0 / 1024,
                                  999.9999999999999,
                                  1.0000000000000002,
                                  0.1,
                                  1e-5,
                                  1000.0,
                                  123456.789};
    // The fixed seed 7 makes the million angles repeatable; ASSERT_EQ stops at the first mismatch
    // and prints its input.
    for (int i = 0; i < 1000000; ++i) {
        values.push_back(angle(engine));
    }
    for (double v : values) {
        ASSERT_EQ(PackedTextToDecimalDegrees(v), ThroughFormattedText(v)) << v;
    }
}

TEST(PackedText, EveryFiniteValueConverts) {
    // Finite values of any size must convert, including those whose text comes out in exponent
    // form.
    for (double v :
         {1e300, -1e300, std::numeric_limits<double>::denorm_min(), 123456789012345678.0}) {
        EXPECT_NO_THROW(PackedTextToDecimalDegrees(v)) << v;
    }
    EXPECT_THROW(PackedTextToDecimalDegrees(std::numeric_limits<double>::quiet_NaN()),
                 ArithmeticError);
    // Rounded to 15 digits, the largest double no longer fits in a double.
    EXPECT_THROW(PackedTextToDecimalDegrees(std::numeric_limits<double>::max()), ArithmeticError);
}

}  // namespace
}  // namespace wayfrel
