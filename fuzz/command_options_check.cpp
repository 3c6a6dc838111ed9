// The readers of the commands' option values: a parameter number (--dx, --h,
// --lo…) and the packed-angle check of --lo. A number read is finite; a Lo
// the check lets through converts and lies within 0°–180°, with minutes and
// seconds below 60; one it refuses is named in its message.
#include <cmath>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/packed_angle.h"
#include "text/number_field.h"
#include "text/packed_angle_field.h"

namespace wayfrel::fuzz::command_options {

int Check(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> value = ReadNumberField(text);
    if (!value) {
        return 0;
    }
    WAYFREL_REQUIRE(std::isfinite(*value), text);
    const std::optional<std::string> problem = PackedAngleProblem("Lo", text, *value);
    if (problem) {
        WAYFREL_REQUIRE(problem->starts_with("Lo "), *problem);
        return 0;
    }
    WAYFREL_REQUIRE(*value >= 0 && *value <= 180, text);
    const double degrees = DmsToRad(*value) * 180.0 / kTwelveDigitPi;
    // 179.5959… is below 180°; a value of 180 exactly is 180°
    WAYFREL_REQUIRE(degrees >= 0 && degrees <= 180.0 + 1e-9, text + " " + Show(degrees));
    // whole degrees plus minutes and seconds below 60: the angle stays below
    // the next whole degree
    WAYFREL_REQUIRE(degrees < std::floor(*value) + 1.0 + 1e-9, text + " " + Show(degrees));
    return 0;
}

}  // namespace wayfrel::fuzz::command_options
