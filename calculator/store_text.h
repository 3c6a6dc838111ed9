#pragma once

#include <string>
#include <string_view>

#include "calculator/calculator_core.h"

namespace wayfrel::calculator {

// The remembered-fields file "cd.x": an INI text with the section [TEXT] and
// the keys Text1 … Text11, UTF-8. Section and key names match in any case;
// blanks around names and values are ignored when reading; lines starting
// with ";" or "#" are comments.

// The longest value read back, in bytes.
inline constexpr std::size_t kMaxStoredValueBytes = 254;

// The eleven values found in `iniText`. A missing key or section gives an
// empty value; a value longer than 254 bytes is cut to at most 254 bytes,
// never inside a UTF-8 character.
Fields ParseStoreText(std::string_view iniText);

// `iniText` with the eleven values written in: existing keys get their new
// value in place, missing keys are added at the end of the [TEXT] section,
// a missing section is added at the end; every other line stays as it was.
// From an empty text the result is "[TEXT]" and "Text1=…" … "Text11=…", each
// line ended by CR LF. Line breaks inside a value become blanks so that a
// value never adds lines to the file.
std::string UpdateStoreText(std::string_view iniText, const Fields& values);

}  // namespace wayfrel::calculator
