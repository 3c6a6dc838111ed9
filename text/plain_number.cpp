/*
 * Reads a number written as an optional sign, digits with an optional decimal part, and an
 * optional exponent. It checks this shape itself before calling from_chars, so "inf", "nan" and
 * stray characters are refused. When from_chars reports out of range, it decides from the digits
 * whether the value overflowed (an ArithmeticError is thrown) or underflowed (it returns 0).
 * HoldsDigit reports whether a text contains any ASCII or full-width digit.
 */
#include "plain_number.h"

#include <charconv>
#include <system_error>

#include "geodesy/arithmetic_error.h"

#include "digits.h"

namespace wayfrel {

std::optional<double> PlainNumber(std::string_view text) {
    std::string_view body = text;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        body.remove_prefix(1);
    }
    std::size_t i = SkipDigits(body, 0);
    // Digits are counted on both sides of the point, so "5." and ".5" pass, but a bare "." or a
    // lone sign does not.
    std::size_t digits = i;
    if (i < body.size() && body[i] == '.') {
        const std::size_t after = SkipDigits(body, i + 1);
        digits += after - i - 1;
        i = after;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    long exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        std::size_t j = i + 1;
        // Only '-' makes the exponent negative; a '+' is skipped all the same.
        const bool negative = j < body.size() && body[j] == '-';
        if (j < body.size() && (body[j] == '+' || body[j] == '-')) {
            ++j;
        }
        const std::size_t end = SkipDigits(body, j);
        if (end == j) {
            return std::nullopt;
        }
        // Accumulation stops once the exponent reaches 100000, far past any double's range, so a
        // long exponent cannot overflow the long.
        for (std::size_t k = j; k < end && exponent < 100000; ++k) {
            exponent = exponent * 10 + (body[k] - '0');
        }
        exponent = negative ? -exponent : exponent;
        i = end;
    }
    if (i != body.size()) {
        return std::nullopt;
    }
    // from_chars takes no "+" sign.
    const std::string_view number = text.front() == '+' ? text.substr(1) : text;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small: the decimal order of the first significant
        // digit tells which.
        const std::size_t integerEnd = SkipDigits(body, 0);
        const std::size_t firstSignificant = body.find_first_not_of('0');
        // The integer digits are counted from the first non-zero one. "120e307" has 3, and 3 + 307
        // > 0 means overflow. "0.0001e-400" has none, so it underflows to 0.
        const long integerDigits =
            firstSignificant < integerEnd ? static_cast<long>(integerEnd - firstSignificant) : 0;
        if (integerDigits + exponent > 0) {
            throw ArithmeticError("overflow");
        }
        return 0.0;
    }
    if (ec != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

// Returns true on the first ASCII digit or full-width digit ０…９; a full-width digit counts only
// when all three of its bytes are present.
bool HoldsDigit(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            return true;
        }
        // U+FF10…U+FF19: EF BC 90…99
        if (text[i] == '\xEF' && i + 2 < text.size() && text[i + 1] == '\xBC' &&
            static_cast<unsigned char>(text[i + 2]) >= 0x90 &&
            static_cast<unsigned char>(text[i + 2]) <= 0x99) {
            return true;
        }
    }
    return false;
}

}  // namespace wayfrel
