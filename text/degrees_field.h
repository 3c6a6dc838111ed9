#pragma once

#include <optional>
#include <string_view>

namespace wayfrel {

// A WGS-84 coordinate field written in degrees, minutes and seconds, in
// decimal degrees: "31°37′30.774″", "31°37'30.774\"", "31°37.5′" or "31.5°",
// or "31:37:30.774" and "31:37.5" (a colon between the parts), with an optional leading sign. Only the last part may have decimals;
// minutes and seconds must be below 60. The minute mark may be ′ (U+2032),
// "'" or ’ (U+2019), the second mark ″ (U+2033), "\"" or ” (U+201D), as
// keyboards and input methods give them. None for anything else. Exact to the
// rounding of one division (about 1e-15 degrees).
std::optional<double> ReadDegreesField(std::string_view text);

}  // namespace wayfrel
