#pragma once

#include <optional>
#include <string_view>

namespace wayfrel {

// A point-list coordinate read as a plain decimal number and nothing else: an
// optional sign, digits with at most one "." and an optional exponent "e"/"E"
// with an optional sign and digits. No blanks, no "&H"/"&O", no "D" exponent,
// no units: such a field cannot be read with certainty. None for anything
// else. Correctly rounded. Throws ArithmeticError (overflow) for a value too
// large for a double; one too small reads as 0.
std::optional<double> PlainNumber(std::string_view text);

// Whether `text` holds an ASCII digit or a full-width one (０–９).
bool HoldsDigit(std::string_view text);

}  // namespace wayfrel
