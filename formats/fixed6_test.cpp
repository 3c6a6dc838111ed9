/*
 * Checks WriteFixed6 and WriteFixed3 character for character against std::to_chars with fixed six
 * and three decimals. The values tested are chosen cases (zeros, exact ties, subnormals, both
 * sides of the 2⁴⁰ switch to the general path, huge values, infinities, NaN), runs of doubles
 * around each rounding edge, random bit patterns and random degrees. Reference and Fixed6 build
 * the two strings, and ExpectAsToChars compares them.
 */
#include "formats/fixed6.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace wayfrel {
namespace {

std::string Reference(double value) {
    char buffer[kFixed6Room];
    return {buffer,
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6).ptr};
}

std::string Fixed6(double value) {
    char buffer[kFixed6Room];
    return {buffer, WriteFixed6(buffer, value)};
}

void ExpectAsToChars(double value) {
    // A mismatch prints the double's bit pattern and the expected text, so the exact failing value
    // can be rebuilt.
    ASSERT_EQ(Fixed6(value), Reference(value))
        << std::bit_cast<std::uint64_t>(value) << " " << Reference(value);
}

TEST(WriteFixed6Test, WritesWhatToCharsWritesForChosenValues) {
    const double max = std::numeric_limits<double>::max();
    // 1.0 / 128 = 0.0078125 is 7812.5 millionths exactly, a tie that must round to the even
    // 0.007812.
    const std::vector<double> values{
        0.0, -0.0, 30.5, -170, 114.2500004, 1234567.1, 180, -180, 540, 89.9999996, 0.0000005,
        -0.0000005, 0.0000004999999, 1e-300, -1e-310, std::numeric_limits<double>::denorm_min(),
        // exact ties: value × 10⁶ ends in .5 exactly
        1.0 / 128, 3.0 / 128, 5.0 / 128, -1.0 / 128, 0.5 / 1024 / 1024, 1.5 / 1024 / 1024,
        1099511627775.9999995,  // just below 2⁴⁰
        1099511627776.0, 1e15, -1e15, 1e300, max, -max, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (const double value : values) {
        ExpectAsToChars(value);
    }
}

TEST(WriteFixed6Test, WritesWhatToCharsWritesNearEveryRoundingEdge) {
    // Around n.5 millionths, where the rounding turns, for coordinates of all sizes.
    std::mt19937_64 engine(1213);
    // Edges go up to ±540 degrees in millionths, so longitudes beyond ±180 are covered too.
    std::uniform_int_distribution<std::int64_t> micro(-540'000'000, 540'000'000);
    for (int i = 0; i < 20000; ++i) {
        const double edge = (static_cast<double>(micro(engine)) + 0.5) / 1e6;
        double value = edge;
        // Starts three doubles below the edge; the seven checked doubles then have the edge's own
        // double in the middle.
        for (int step = 0; step < 3; ++step) {
            value = std::nextafter(value, -1e9);
        }
        for (int step = 0; step < 7; ++step) {
            ExpectAsToChars(value);
            value = std::nextafter(value, 1e9);
        }
    }
}

TEST(WriteFixed6Test, WritesWhatToCharsWritesForRandomDoubles) {
    std::mt19937_64 engine(20261213);
    std::uniform_int_distribution<std::uint64_t> significand(0, (std::uint64_t{1} << 52) - 1);
    // Biased exponents 983 to 1068 give magnitudes from 2⁻⁴⁰ to below 2⁴⁶. This takes in values
    // that round to zero, the integer path below 2⁴⁰ and the to_chars path above it.
    std::uniform_int_distribution<std::uint64_t> exponent(1023 - 40, 1023 + 45);
    std::uniform_int_distribution<std::uint64_t> sign(0, 1);
    for (int i = 0; i < 200000; ++i) {
        // Sign, exponent and significand are packed into one IEEE 754 double; this exponent range
        // yields no subnormals, infinities or NaNs.
        const std::uint64_t bits =
            sign(engine) << 63 | exponent(engine) << 52 | significand(engine);
        ExpectAsToChars(std::bit_cast<double>(bits));
    }
    std::uniform_real_distribution<double> degrees(-540, 540);
    for (int i = 0; i < 200000; ++i) {
        ExpectAsToChars(degrees(engine));
    }
}

// Millimetres: the same comparison for the three-decimal writer, on chosen
// values (exact ties among them), around every rounding edge of plane
// coordinates, heights and zone-numbered eastings, and on whole parts of
// every length.
TEST(WriteFixed3Test, WritesWhatToCharsWritesForChosenAndRandomValues) {
    const auto reference = [](double value) {
        char buffer[kFixed3Room];
        return std::string(
            buffer,
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3).ptr);
    };
    const auto fixed3 = [](double value) {
        char buffer[kFixed3Room];
        return std::string(buffer, WriteFixed3(buffer, value));
    };
    const double max = std::numeric_limits<double>::max();
    std::vector<double> values{
        0.0, -0.0, 0.0005, -0.0005, 0.0015,
        // exact ties: value × 10³ ends in .5 exactly
        0.0625, 0.1875, -0.0625, 2.5 / 1024, 1.0 / 2048, 3500532.0165, 37437330.0205, 1e-300,
        -1e-310, std::numeric_limits<double>::denorm_min(), 1099511627775.9995, 1099511627776.0,
        1e15, -1e15, max, -max, std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 engine(2024);
    std::uniform_real_distribution<double> metres(-50000000.0, 50000000.0);
    // Thousandths up to ±5·10¹⁰ put each .5 edge within ±50,000 km in metres; the edge and both of
    // its neighbouring doubles are tested.
    std::uniform_int_distribution<std::int64_t> thousandths(-50000000000, 50000000000);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(metres(engine));
        const double edge = (static_cast<double>(thousandths(engine)) + 0.5) / 1000.0;
        values.push_back(edge);
        values.push_back(std::nextafter(edge, 0.0));
        values.push_back(std::nextafter(edge, max));
    }
    // Whole parts of every length, and the carries that lengthen them.
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // For whole parts of 1 to 13 digits, 10^d itself and values half a millimetre around it are
    // tested. For example, 999.9996 rounds up to 1000.000 and gains a digit, while 999.9994 stays
    // 999.999.
    for (int digits = 0; digits <= 12; ++digits) {
        const double power = std::pow(10.0, digits);
        for (const double near : {power, power - 0.0005, power - 0.0004, power - 0.0006}) {
            for (const double value :
                 {near, std::nextafter(near, 0.0), std::nextafter(near, max)}) {
                values.push_back(value);
                values.push_back(-value);
            }
        }
        for (int i = 0; i < 2000; ++i) {
            // A mantissa in [1, 10) times 10^d gives a whole part of d + 1 digits; the negated
            // value over 1000 gives shorter whole parts with a busy fraction.
            values.push_back(mantissa(engine) * power);
            values.push_back(-mantissa(engine) * power / 1000.0);
        }
    }
    for (const double value : values) {
        ASSERT_EQ(fixed3(value), reference(value)) << std::bit_cast<std::uint64_t>(value);
    }
}

}  // namespace
}  // namespace wayfrel
