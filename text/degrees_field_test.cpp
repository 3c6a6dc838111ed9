#include "degrees_field.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace wayfrel {
namespace {

TEST(ReadDegreesFieldTest, ReadsDegreesMinutesAndSecondsWithEitherMarks) {
    const struct {
        const char* text;
        double degrees;
    } cases[] = {
        {"31°37′30.774″", 31 + 37 / 60.0 + 30.774 / 3600},
        {"31°37'30.774\"", 31 + 37 / 60.0 + 30.774 / 3600},
        {"31°37’30.774”", 31 + 37 / 60.0 + 30.774 / 3600},
        {"31°37.5′", 31.625},
        {"31°37′", 31 + 37 / 60.0},
        {"31.5°", 31.5},
        {"-110°20′20.552″", -(110 + 20 / 60.0 + 20.552 / 3600)},
        {"+0°0′59.999″", 59.999 / 3600},
    };
    for (const auto& c : cases) {
        const std::optional<double> value = ReadDegreesField(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_NEAR(*value, c.degrees, 1e-12) << c.text;
    }
}

TEST(ReadDegreesFieldTest, RefusesWhatIsNotAnAngle) {
    for (const char* text :
         {"", "31", "31°60′", "31°37′60″", "31.5°37′", "31°37.5′30″", "°37′", "31°37′30.774",
          "31°37″", "31° 37′", "31°37′30.774″x", "--31°", "31°-37′", "31°.5′", "1e2°"}) {
        EXPECT_EQ(ReadDegreesField(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace wayfrel
