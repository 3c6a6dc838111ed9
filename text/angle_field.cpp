/*
 * Parses one latitude or longitude field into decimal degrees. It reads an optional sign, then a
 * number with ReadUnsigned, then either the end of the text or a degree sign with optional minutes
 * and seconds. Each part is consumed from the front of a shrinking view.
 */
#include "angle_field.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "blanks.h"
#include "digits.h"

namespace wayfrel {
namespace {

// Reads "digits[.digits][e[sign]digits]" at the start of `text`.
std::optional<double> ReadUnsigned(std::string_view& text, bool allowExponent) {
    std::size_t i = SkipDigits(text, 0);
    if (i == 0) {
        return std::nullopt;
    }
    // A dot must be followed by a digit, so "31." gives nothing.
    if (i < text.size() && text[i] == '.') {
        const std::size_t decimals = i + 1;
        i = SkipDigits(text, decimals);
        if (i == decimals) {
            return std::nullopt;
        }
    }
    // The exponent is consumed only when digits follow it. In "1e" the e stays in the text, and
    // the caller then finds no degree sign there.
    if (allowExponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        const std::size_t end = SkipDigits(text, j);
        if (end > j) {
            i = end;
        }
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + i, value);
    // Overflow such as "1e400" fails here. The view is shortened only after a successful read, so
    // a failed read leaves the caller's text as it was.
    if (error != std::errc() || end != text.data() + i || !std::isfinite(value)) {
        return std::nullopt;
    }
    text.remove_prefix(i);
    return value;
}

bool Take(std::string_view& text, std::initializer_list<std::string_view> marks) {
    for (const std::string_view mark : marks) {
        if (text.starts_with(mark)) {
            text.remove_prefix(mark.size());
            return true;
        }
    }
    return false;
}

constexpr std::string_view kDegree = "\xC2\xB0";           // °
constexpr std::string_view kPrime = "\xE2\x80\xB2";        // ′
constexpr std::string_view kDoublePrime = "\xE2\x80\xB3";  // ″

}  // namespace

std::optional<double> ReadAngleField(std::string_view text) {
    text = TrimBlanks(text);
    while (text.starts_with("\xE3\x80\x80")) {  // ideographic space
        text.remove_prefix(3);
    }
    double sign = 1.0;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        sign = text.front() == '-' ? -1.0 : 1.0;
        text.remove_prefix(1);
    }
    std::string_view rest = text;
    const std::optional<double> degrees = ReadUnsigned(rest, true);
    if (!degrees) {
        return std::nullopt;
    }
    // A bare number may carry an exponent and ends the field: "1e1" is 10.
    if (rest.empty()) {
        return sign * *degrees;
    }
    if (!Take(rest, {kDegree})) {
        return std::nullopt;
    }
    double angle = *degrees;
    if (!rest.empty()) {
        const std::optional<double> minutes = ReadUnsigned(rest, false);
        // Minutes may have decimals: "31°37.5′" is 31 + 37.5/60 = 31.625. Either minute mark is
        // accepted, and "31°37" fails because it has neither.
        if (!minutes || *minutes >= 60.0 || !Take(rest, {kPrime, "'"})) {
            return std::nullopt;
        }
        angle += *minutes / 60.0;
        if (!rest.empty()) {
            const std::optional<double> seconds = ReadUnsigned(rest, false);
            if (!seconds || *seconds >= 60.0 || !Take(rest, {kDoublePrime, "\"", "''"})) {
                return std::nullopt;
            }
            angle += *seconds / 3600.0;
        }
    }
    // Anything after the last mark, as in "31°37′30″x", rejects the whole field.
    if (!rest.empty()) {
        return std::nullopt;
    }
    return sign * angle;
}

}  // namespace wayfrel
