#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wayfrel {

// A parameter field read as one decimal number: its whole text must be an
// optional sign, digits and an optional "." with decimals, with blanks or tabs
// allowed around it. Anything else, or a value too large for a double, is no
// number. "." is the decimal point whatever the locale.
std::optional<double> ReadNumberField(std::string_view text);

// `text` with what plainly is a sign, a digit or a point written in ASCII:
// the typographic minus U+2212 and the full-width "－", "＋", "０"…"９" and
// "．" (UTF-8). Everything else is kept as it is.
std::string PlainNumberText(std::string_view text);

// A number in the wider sense the parameter boxes are read with, after
// ReadNumberField refused it: also an exponent ("1e30"). A value beyond a
// double reads as ± the largest double (to be told out of range). None when
// the text is no number at all.
std::optional<double> ReadWideNumber(std::string_view text);

}  // namespace wayfrel
