#pragma once

#include <cstddef>
#include <string_view>

namespace wayfrel {

// The length, both quotes included, of a quoted name at the start of `line`
// ("P,2" as a CSV file writes a cell that holds a separator): a '"', at least
// one byte that is no quote and no line end, and the closing '"'. 0 when the
// line does not start so. Whether a separator follows is the caller's rule.
// Inside the quotes every byte is the name's: the readers take it whole.
inline std::size_t QuotedNameLength(std::string_view line) {
    if (line.size() < 3 || line[0] != '"') {
        return 0;
    }
    for (std::size_t i = 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            return i > 1 ? i + 1 : 0;
        }
        if (c == '\r' || c == '\n') {
            return 0;
        }
    }
    return 0;
}

}  // namespace wayfrel
