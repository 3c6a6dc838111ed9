/*
 * Runs ReadAngleField over a table of texts, each paired with its expected degrees or with no
 * value when the text must be rejected.
 */
#include "angle_field.h"

#include <gtest/gtest.h>

#include <optional>

namespace wayfrel {
namespace {

struct AngleCase {
    const char* text;
    std::optional<double> degrees;
};

class ReadAngleFieldTest : public testing::TestWithParam<AngleCase> {};

TEST_P(ReadAngleFieldTest, ReadsTheFormsSurveyorsWrite) {
    const AngleCase& c = GetParam();
    const std::optional<double> read = ReadAngleField(c.text);
    // Presence is checked first, so a wrong accept or reject is reported with its text and no
    // value is ever read from an empty optional.
    ASSERT_EQ(read.has_value(), c.degrees.has_value()) << c.text;
    if (c.degrees) {
        // A tolerance of 1e-12 degrees absorbs the rounding from summing degrees, minutes and
        // seconds.
        EXPECT_NEAR(*read, *c.degrees, 1e-12) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadAngleFieldTest,
    testing::Values(
        AngleCase{"31.625215", 31.625215}, AngleCase{" -0.5 ", -0.5}, AngleCase{"1e1", 10.0},
        AngleCase{"31°37′30.774″", 31 + 37 / 60.0 + 30.774 / 3600},
        AngleCase{"31°37'30.774\"", 31 + 37 / 60.0 + 30.774 / 3600}, AngleCase{"31°37.5′", 31.625},
        AngleCase{"31.5°", 31.5}, AngleCase{"-31°30′", -31.5}, AngleCase{"31°60′", std::nullopt},
        AngleCase{"31°37′60″", std::nullopt}, AngleCase{"31°37", std::nullopt},
        AngleCase{"31,5", std::nullopt}, AngleCase{"", std::nullopt}, AngleCase{"B", std::nullopt},
        AngleCase{"31.5m", std::nullopt}, AngleCase{"1e400", std::nullopt}));

}  // namespace
}  // namespace wayfrel
