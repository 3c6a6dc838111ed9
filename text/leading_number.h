#pragma once

#include <string_view>

namespace wayfrel {

// The number at the start of a text, read the same way whatever the locale:
// blanks, tabs and line feeds are skipped wherever they stand; an optional
// sign, digits, an optional "." with digits and an optional exponent (E or D,
// either case); "&H"/"&O" start a hexadecimal/octal integer. Reading stops at
// the first character that cannot continue the number; a text without a
// leading number reads as 0. A value too large for a double throws
// ArithmeticError (overflow); one too small reads as 0.
double LeadingNumber(std::string_view text);

}  // namespace wayfrel
