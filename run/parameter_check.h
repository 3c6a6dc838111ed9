#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wayfrel {

// A conversion setting as typed (a box, an option, a saved file), read: its
// value when it is a number within the setting's range, else `detail`, why
// not in the user's words ("参数dx超出范围：“100000”，应在-10000～10000米之间"),
// or empty when the text is plainly no number.
struct ParameterReading {
    std::optional<double> value;
    std::string detail;
};

// Reads the setting `label` ("Lo", "dx", "dy", "dz", "H", "rx", "ry", "rz",
// "ppm") from `text`: a typographic minus and full-width digits as what they
// are, "." whatever the locale. The ranges are the coordinate systems' own
// (geodesy/coordinate_system.h: a shift of more than 10 km, a rotation of
// more than a degree or a scale of more than 1% is no datum's); H from -1000
// to 10000 m; Lo's range is the packed angle's, checked by the caller. One
// reading for both directions, so that a setting refused one way is refused
// the other.
ParameterReading ReadParameter(std::string_view label, const std::string& text);

// The message for a setting that did not read: its detail, or
// "参数<label>不是数字：“text”".
std::string ParameterMessage(std::string_view label, const std::string& text,
                             const ParameterReading& reading);

}  // namespace wayfrel
