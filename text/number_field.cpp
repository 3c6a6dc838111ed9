#include "number_field.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "blanks.h"

#include "digits.h"

namespace wayfrel {
namespace {

// The full-width forms U+FF0B "＋", U+FF0D "－", U+FF0E "．", U+FF10…U+FF19
// "０"…"９" are EF BC 8B / 8D / 8E / 90…99 in UTF-8.
char FullWidthAscii(unsigned char third) {
    if (third >= 0x90 && third <= 0x99) {
        return static_cast<char>('0' + (third - 0x90));
    }
    switch (third) {
        case 0x8B:
            return '+';
        case 0x8D:
            return '-';
        case 0x8E:
            return '.';
        default:
            return 0;
    }
}

}  // namespace

std::string PlainNumberText(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i + 2 < text.size()) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            const auto third = static_cast<unsigned char>(text[i + 2]);
            if (text[i] == '\xE2' && second == 0x88 && third == 0x92) {  // U+2212
                plain.push_back('-');
                i += 2;
                continue;
            }
            if (text[i] == '\xEF' && second == 0xBC) {
                if (const char ascii = FullWidthAscii(third)) {
                    plain.push_back(ascii);
                    i += 2;
                    continue;
                }
            }
        }
        plain.push_back(text[i]);
    }
    return plain;
}

std::optional<double> ReadWideNumber(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) {
        return std::nullopt;  // no "inf", "nan" or second sign
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                           std::chars_format::general);
    if (end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range) {
        // A negative exponent underflowed to nothing; otherwise the value is
        // beyond every range it will be compared with.
        const std::size_t exponent = text.find_first_of("eE");
        const bool tiny = exponent != std::string_view::npos && exponent + 1 < text.size() &&
                          text[exponent + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::max();
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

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
