#include "number_field.h"

#include <charconv>
#include <system_error>

#include "blanks.h"

#include "digits.h"

namespace wayfrel {
namespace {}  // namespace

std::optional<double> ReadNumberField(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Check the shape first: std::from_chars would also take exponents,
    // "inf" and "nan".
    std::size_t i = 0;
    i = SkipDigits(text, i);
    if (i == 0) {
        return std::nullopt;
    }
    if (i < text.size() && text[i] == '.') {
        const std::size_t point = i++;
        i = SkipDigits(text, i);
        if (i == point + 1) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // With a non-zero integer part the value overflowed; otherwise it is a
        // long run of zero decimals, too small to tell from zero.
        if (text.find_first_not_of('0') < text.find('.')) {
            return std::nullopt;
        }
        value = 0.0;
    }
    return negative ? -value : value;
}

}  // namespace wayfrel
