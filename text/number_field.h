#pragma once

#include <optional>
#include <string_view>

namespace wayfrel {

// A parameter field read as one decimal number: its whole text must be an
// optional sign, digits and an optional "." with decimals, with blanks or tabs
// allowed around it. Anything else, or a value too large for a double, is no
// number. "." is the decimal point whatever the locale.
std::optional<double> ReadNumberField(std::string_view text);

}  // namespace wayfrel
