#include "degrees_field.h"

#include <charconv>
#include <system_error>

#include "digits.h"

namespace wayfrel {
namespace {

constexpr std::string_view kDegreeMarks[] = {"°"};
constexpr std::string_view kMinuteMarks[] = {"′", "'", "’"};
constexpr std::string_view kSecondMarks[] = {"″", "\"", "”"};

// Consumes one of `marks` at the start of `text`.
template <std::size_t N>
bool TakeMark(std::string_view& text, const std::string_view (&marks)[N]) {
    for (const std::string_view mark : marks) {
        if (text.starts_with(mark)) {
            text.remove_prefix(mark.size());
            return true;
        }
    }
    return false;
}

// Digits with optional decimals ("37", "37.5"); `decimals` tells which.
std::optional<double> TakeNumber(std::string_view& text, bool& decimals) {
    std::size_t i = SkipDigits(text, 0);
    if (i == 0) {
        return std::nullopt;
    }
    decimals = i < text.size() && text[i] == '.';
    if (decimals) {
        const std::size_t first = i + 1;
        i = SkipDigits(text, first);
        if (i == first) {
            return std::nullopt;
        }
    }
    double value = 0.0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + i, value, std::chars_format::fixed);
    if (ec != std::errc()) {
        return std::nullopt;
    }
    text.remove_prefix(i);
    return value;
}

// "d:m" or "d:m:s", only the last part with decimals, minutes and seconds
// below 60.
std::optional<double> ReadColonDegrees(std::string_view text, bool negative) {
    double parts[3] = {0.0, 0.0, 0.0};
    bool decimals = false;
    int count = 0;
    while (count < 3) {
        if (decimals) {
            return std::nullopt;
        }
        const std::optional<double> part = TakeNumber(text, decimals);
        if (!part || (count > 0 && *part >= 60.0)) {
            return std::nullopt;
        }
        parts[count++] = *part;
        if (text.empty()) {
            break;
        }
        if (text.front() != ':') {
            return std::nullopt;
        }
        text.remove_prefix(1);
    }
    if (!text.empty() || count < 2) {
        return std::nullopt;
    }
    const double value = parts[0] + (parts[1] * 60.0 + parts[2]) / 3600.0;
    return negative ? -value : value;
}

}  // namespace

std::optional<double> ReadDegreesField(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.find(':') != std::string_view::npos) {
        return ReadColonDegrees(text, negative);
    }
    // Each part ends with its mark; only the last part may have decimals.
    bool decimals = false;
    const std::optional<double> degrees = TakeNumber(text, decimals);
    if (!degrees || !TakeMark(text, kDegreeMarks)) {
        return std::nullopt;
    }
    double minutes = 0.0;
    double seconds = 0.0;
    if (!text.empty()) {
        const std::optional<double> m = decimals ? std::nullopt : TakeNumber(text, decimals);
        if (!m || *m >= 60.0 || !TakeMark(text, kMinuteMarks)) {
            return std::nullopt;
        }
        minutes = *m;
        if (!text.empty()) {
            const std::optional<double> s = decimals ? std::nullopt : TakeNumber(text, decimals);
            if (!s || *s >= 60.0 || !TakeMark(text, kSecondMarks)) {
                return std::nullopt;
            }
            seconds = *s;
        }
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    const double value = *degrees + (minutes * 60.0 + seconds) / 3600.0;
    return negative ? -value : value;
}

}  // namespace wayfrel
