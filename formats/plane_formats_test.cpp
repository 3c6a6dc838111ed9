#include "formats/plane_formats.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "geodesy/arithmetic_error.h"

namespace wayfrel {
namespace {

// Two points: a plain one, and one with a zone number, a name holding
// separators, values a hair from a rounding tie (the double nearest
// 3381166.12345 lies below it, the one nearest 38562670.0005 above) and a
// height that rounds to zero.
const PlaneRow kRows[] = {
    {"4+01", 3500532.0, 437330.0, 2600.0},
    {"J 2,北", 3381166.12345, 38562670.0005, -0.0004},
};

struct FormatCase {
    PlaneFormat format;
    std::string bytes;
};

TEST(FormatPlaneRows, ExactBytesOfATwoPointFile) {
    const FormatCase cases[] = {
        {PlaneFormat::kList,
         "4+01,3500532.000,437330.000\r\n"
         "J_2_北,3381166.123,38562670.001\r\n"},
        {PlaneFormat::kCass,
         "4+01,,437330.000,3500532.000,2600.000\r\n"
         "J_2_北,,38562670.001,3381166.123,0.000\r\n"},
        {PlaneFormat::kCsv,
         "name,x_north,y_east,h\r\n"
         "4+01,3500532.000,437330.000,2600.000\r\n"
         "\"J 2,北\",3381166.123,38562670.001,0.000\r\n"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatPlaneRows(kRows, c.format), c.bytes) << static_cast<int>(c.format);
    }
}

TEST(FormatPlaneRows, SeparatorsInNamesAndQuotes) {
    const PlaneRow rows[] = {{"a\tb;c:d，e、f；g：h\u3000i\r\nj", 1, 2, 3},
                             {"say \"hi\"", -1.0005, 0.0015, -2.5}};
    EXPECT_EQ(FormatPlaneRows(rows, PlaneFormat::kList),
              "a_b_c_d_e_f_g_h_i__j,1.000,2.000\r\n"
              "say_\"hi\",-1.000,0.002\r\n");  // the doubles nearest -1.0005 and 0.0015
    // CASS: the same names as the list (a CASS file read back goes through the list reading).
    EXPECT_EQ(FormatPlaneRows(rows, PlaneFormat::kCass),
              "a_b_c_d_e_f_g_h_i__j,,2.000,1.000,3.000\r\n"
              "say_\"hi\",,0.002,-1.000,-2.500\r\n");
    EXPECT_EQ(FormatPlaneRows(rows, PlaneFormat::kCsv),
              "name,x_north,y_east,h\r\n"
              "\"a\tb;c:d，e、f；g：h\u3000i\r\nj\",1.000,2.000,3.000\r\n"
              "\"say \"\"hi\"\"\",-1.000,0.002,-2.500\r\n");
}

TEST(FormatPlaneRows, EmptyListAndFaults) {
    EXPECT_EQ(FormatPlaneRows({}, PlaneFormat::kList), "");
    EXPECT_EQ(FormatPlaneRows({}, PlaneFormat::kCsv), "name,x_north,y_east,h\r\n");
    const PlaneRow bad[] = {{"p", std::numeric_limits<double>::quiet_NaN(), 0, 0}};
    EXPECT_THROW(FormatPlaneRows(bad, PlaneFormat::kList), ArithmeticError);
    const PlaneRow badHeight[] = {{"p", 0, 0, std::numeric_limits<double>::infinity()}};
    EXPECT_THROW(FormatPlaneRows(badHeight, PlaneFormat::kCass), ArithmeticError);
    EXPECT_NO_THROW(FormatPlaneRows(badHeight, PlaneFormat::kList));  // the list has no height
}

}  // namespace
}  // namespace wayfrel
