#pragma once

#include <cstddef>
#include <string_view>

namespace wayfrel {

// ASCII digits only: the number grammars never take other scripts' digits,
// whatever the locale.
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The index of the first non-digit at or after `from`.
inline std::size_t SkipDigits(std::string_view text, std::size_t from) {
    while (from < text.size() && IsDigit(text[from])) {
        ++from;
    }
    return from;
}

}  // namespace wayfrel
