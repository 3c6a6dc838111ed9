/*
 * Tests the three number readers. The strict decimal field reader is checked against the spellings
 * it accepts and a list it refuses. The typographic and full-width number characters must map to
 * ASCII. The wider reader must also take exponents and turn values beyond a double into ± the
 * largest double or 0.
 */
#include "number_field.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace wayfrel {
namespace {

// In the long case, from_chars reports out of range because the value is below the smallest
// double. With no non-zero integer digit, ReadNumberField reads it as 0 instead of refusing it.
TEST(ReadNumberFieldTest, ReadsTheWholeTextAsOneDecimalNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"111", 111},
        {"-6", -6},
        {"+2.5", 2.5},
        {" 2600 ", 2600},
        {"\t-110\t", -110},
        {"114.2500", 114.25},
        {"0", 0},
        {"007.50", 7.5},
        {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadNumberField(c.text), std::optional<double>(c.value)) << c.text;
    }
}

TEST(ReadNumberFieldTest, RejectsAnythingElse) {
    // A 1 followed by 400 zeros is about 1e400, beyond the largest double (about 1.8e308). The
    // fixed-format read overflows, and because the integer part is non-zero the field is refused.
    const std::string overflow = "1" + std::string(400, '0');
    // ReadNumberField itself accepts ASCII digits only; the full-width "１２" becomes digits only
    // through PlainNumberText.
    for (const std::string text : {"", " ", "-", "+", ".5", "5.", "1,5", "1 5", "1e3", "0x10",
                                   "inf", "nan", "abc", "5a", "--5", "１２", "&H10", "1.2.3"}) {
        EXPECT_EQ(ReadNumberField(text), std::nullopt) << text;
    }
    EXPECT_EQ(ReadNumberField(overflow), std::nullopt);
}

// A three-byte sequence is replaced only when all three bytes are present and in the mapped set.
// The cut "\xE2\x88" and the full-width comma EF BC 8C pass through unchanged.
TEST(PlainNumberTextTest, TypographicAndFullWidthFormsBecomeAscii) {
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"\xE2\x88\x92" "94.685", "-94.685"},                    // U+2212
        {"\xEF\xBC\x8D\xEF\xBC\x91\xEF\xBC\x8E\xEF\xBC\x95", "-1.5"},  // －１．５
        {"\xEF\xBC\x8B\xEF\xBC\x90\xEF\xBC\x99", "+09"},   // ＋０９
        {"1,5\xEF\xBC\x8C", "1,5\xEF\xBC\x8C"},                // a full-width comma stays
        {"\xE2\x88", "\xE2\x88"},                                // cut sequences stay
        {"abc", "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlainNumberText(c.text), c.plain) << c.text;
    }
}

TEST(ReadWideNumberTest, ExponentsAndValuesBeyondADouble) {
    EXPECT_EQ(ReadWideNumber("1e30"), std::optional<double>(1e30));
    EXPECT_EQ(ReadWideNumber(" -2.5E3 "), std::optional<double>(-2500.0));
    // Overflow reads as ± the largest double rather than failing, while the underflowing negative
    // exponent of 1e-400 reads as 0.
    EXPECT_EQ(ReadWideNumber("1e400"), std::optional<double>(std::numeric_limits<double>::max()));
    EXPECT_EQ(ReadWideNumber("-1e400"),
              std::optional<double>(-std::numeric_limits<double>::max()));
    EXPECT_EQ(ReadWideNumber("1e-400"), std::optional<double>(0.0));
    // "1e" fails because from_chars stops before the bare e, leaving text unread.
    for (const char* text : {"", "-", "inf", "nan", "1,5", "abc", "1e", "--1", "0x10"}) {
        EXPECT_EQ(ReadWideNumber(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace wayfrel
