#include "number_field.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace wayfrel {
namespace {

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
    const std::string overflow = "1" + std::string(400, '0');
    for (const std::string text : {"", " ", "-", "+", ".5", "5.", "1,5", "1 5", "1e3", "0x10",
                                   "inf", "nan", "abc", "5a", "--5", "１２", "&H10", "1.2.3"}) {
        EXPECT_EQ(ReadNumberField(text), std::nullopt) << text;
    }
    EXPECT_EQ(ReadNumberField(overflow), std::nullopt);
}

}  // namespace
}  // namespace wayfrel
