#include "leading_number.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "geodesy/arithmetic_error.h"

namespace wayfrel {
namespace {

struct Case {
    const char* text;
    double value;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class LeadingNumberTest : public testing::TestWithParam<Case> {};

TEST_P(LeadingNumberTest, ReadsTheNumberAtTheStart) {
    EXPECT_EQ(LeadingNumber(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, LeadingNumberTest,
    testing::Values(
        // plain numbers and what ends them
        Case{"3500532", 3500532}, Case{"-12.5,abc", -12.5}, Case{"1.5,2.5,B", 1.5}, Case{"+7", 7},
        Case{".5", 0.5}, Case{"5.", 5}, Case{"437330\r", 437330},
        // no leading number
        Case{"", 0}, Case{"abc", 0}, Case{",5", 0}, Case{"-", 0}, Case{".", 0}, Case{"-.x", 0},
        // blanks, tabs and line feeds are skipped anywhere
        Case{"  1 2\t3\n4", 1234}, Case{" - 1 . 5", -1.5},
        // exponents with E or D in either case; a bare letter ends the number
        Case{"1.5E2", 150}, Case{"1.5e2", 150}, Case{"2D3", 2000}, Case{"2d-1", 0.2},
        Case{"1.5E", 1.5}, Case{"1.5E+", 1.5}, Case{"1.5Ex", 1.5}, Case{"3E 2", 300},
        // the decimal comma is not a separator
        Case{"1,5", 1},
        // hexadecimal and octal integers
        Case{"&HFF", 255}, Case{"&hff", 255}, Case{"&O17", 15}, Case{"&o8", 0}, Case{"&H", 0},
        Case{"&X1", 0}, Case{" &H 1 0", 16},
        // too small reads as zero
        Case{"1e-400", 0}, Case{"0.0000000001e-320", 0}));

TEST(LeadingNumber, TooLargeThrows) {
    EXPECT_THROW(LeadingNumber("1e400"), ArithmeticError);
    EXPECT_THROW(LeadingNumber("-1D309"), ArithmeticError);
    EXPECT_THROW(LeadingNumber("1" + std::string(400, '0')), ArithmeticError);
    EXPECT_THROW(LeadingNumber("&H" + std::string(300, 'F')), ArithmeticError);
    EXPECT_EQ(LeadingNumber("1" + std::string(300, '0')), 1e300);
}

}  // namespace
}  // namespace wayfrel
