// Point-list numbers read by the quick path for short plain decimals against
// std::from_chars, which the reading gave before: the same bits.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "text/point_list.h"

namespace wayfrel {
namespace {

// Parses in fixed notation only; the result is not checked, so text that fails to parse compares
// as 0.0.
double FromChars(const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return value;
}

TEST(FieldNumberEquality, ShortPlainDecimalsReadAsFromCharsReadsThem) {
    std::mt19937_64 random(1954);
    // Hand-picked cases come first, including signed zeros, whose sign bit must survive the
    // reading.
    std::vector<std::string> numbers = {"0",
                                        "-0",
                                        "0.0",
                                        "-0.000",
                                        "9007199254740993",
                                        "999999999999999",
                                        "0.000000000000001",
                                        "123456789012345.6",
                                        "3500532",
                                        "437330.5"};
    for (int i = 0; i < 300000; ++i) {
        // Every third random text is negative.
        std::string text = i % 3 == 0 ? "-" : "";
        // 1 to 9 integer digits, possibly with leading zeros, and 0 to 9 decimals; with 0 decimals
        // no point is written.
        const int before = 1 + static_cast<int>(random() % 9);
        const int after = static_cast<int>(random() % 10);
        for (int d = 0; d < before; ++d) {
            text += static_cast<char>('0' + random() % 10);
        }
        if (after > 0) {
            text += '.';
            for (int d = 0; d < after; ++d) {
                text += static_cast<char>('0' + random() % 10);
            }
        }
        numbers.push_back(text);
    }
    for (const std::string& number : numbers) {
        PointFields fields;
        // The same number fills both fields, so the x and y readings are each checked against one
        // expected value.
        ASSERT_EQ(ReadFields("P," + number + "," + number, fields), FieldReading::Read);
        const double expected = FromChars(number);
        // Bits are compared rather than values, so a -0.0 read as 0.0 or a one-ulp rounding
        // difference fails.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(fields.x), std::bit_cast<std::uint64_t>(expected))
            << number;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(fields.y), std::bit_cast<std::uint64_t>(expected))
            << number;
    }
}

}  // namespace
}  // namespace wayfrel
