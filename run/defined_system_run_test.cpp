// Generate-GPX runs on a defined (saved) coordinate system.
#include <gtest/gtest.h>

#include <variant>

#include "run/conversion_settings.h"
#include "run/generate_gpx.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

// Three plane points in X,Y form, with CR LF between them and none after the last.
const char* const kList = "4+01,3500532,437330\r\n4+02,3500386,437366\r\n4+03,3500240,437402";

// Spelling out the default BJ-54 settings as a saved system must give a byte-identical GPX, which
// ties the defined-system path to the built-in one.
TEST(DefinedSystemRunTest, TheBuiltInSystemSpelledOutWritesTheSameDocument) {
    ConversionSettings settings = DefaultConversionSettings();
    const auto builtIn = GenerateGpx(GenerateGpxInputFor(kList, settings));
    settings.system = ParseSystemSpelling("bj54:lo=111,dx=-6,dy=-110,dz=-48");
    // The system's name must not change the document.
    settings.system->name = "旧档案54";
    // The boxes of the built-in system are not read: a bad dx stops nothing.
    settings.typedShiftOf(Datum::kBeijing1954).dx = "abc";
    const GenerateGpxInput input = GenerateGpxInputFor(kList, settings);
    const auto defined = GenerateGpx(input);
    ASSERT_TRUE(std::holds_alternative<GenerateGpxOutput>(builtIn));
    ASSERT_TRUE(std::holds_alternative<GenerateGpxOutput>(defined))
        << std::get<GenerateGpxStop>(defined).message;
    EXPECT_EQ(std::get<GenerateGpxOutput>(defined).document,
              std::get<GenerateGpxOutput>(builtIn).document);
}

TEST(DefinedSystemRunTest, ItsOwnFormIsReadAndAWrongZoneIsNamed) {
    ConversionSettings settings = DefaultConversionSettings();
    // A saved CGCS2000 system on zone 37; a Y value may carry that zone number in front or leave
    // it out.
    settings.system = ParseSystemSpelling("cgcs2000:zone3=37");
    const struct {
        const char* list;
        const char* message;  // empty: converted
    } cases[] = {
        {"A,3500532,37437330\r\nB,3500386,437366", ""},  // with and without the zone number
        {"A,3500532,37437330\r\nB,3500386,38437366", "第2行Y的带号不是坐标系的37带"},
    };
    for (const auto& c : cases) {
        const auto result = GenerateGpx(GenerateGpxInputFor(c.list, settings));
        // An empty message means the run must convert. Otherwise the stop's message must begin
        // with the given text, since rfind at position 0 is a prefix test.
        if (*c.message == '\0') {
            EXPECT_TRUE(std::holds_alternative<GenerateGpxOutput>(result)) << c.list;
        } else {
            ASSERT_TRUE(std::holds_alternative<GenerateGpxStop>(result)) << c.list;
            EXPECT_EQ(std::get<GenerateGpxStop>(result).message.rfind(c.message, 0), 0u)
                << std::get<GenerateGpxStop>(result).message;
        }
    }
    settings.system = ParseSystemSpelling("bj54");  // geographic: B, L
    const auto degrees =
        GenerateGpx(GenerateGpxInputFor("A,31.5,111.25\r\nB,31.6,111.3", settings));
    ASSERT_TRUE(std::holds_alternative<GenerateGpxOutput>(degrees));
    // A geographic defined system reports its points as WGS-84 degrees, whatever its datum.
    EXPECT_EQ(std::get<GenerateGpxOutput>(degrees).system, Datum::kWgs84);
}

}  // namespace
}  // namespace wayfrel
