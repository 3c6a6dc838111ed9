#include "point_list.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <system_error>
#include <utility>

#include "leading_number.h"

#include "digits.h"

namespace wayfrel {
namespace {

// The UTF-8 forms of the full-width separators; each is three bytes long.
constexpr std::string_view kWideSeparators[] = {
    "\xEF\xBC\x8C",  // ，
    "\xE3\x80\x81",  // 、
    "\xEF\xBC\x9B",  // ；
    "\xEF\xBC\x9A",  // ：
};

// What a byte can be for the normalisation and the clean-up pass.
enum ByteKind : unsigned char { kPlainByte, kLineEnd, kMaySeparate };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    kinds['\r'] = kinds['\n'] = kLineEnd;
    // blank, tab, ";", ":" and the first bytes of the full-width separators
    for (const unsigned char c : {' ', '\t', ';', ':', '\xEF', '\xE3'}) {
        kinds[c] = kMaySeparate;
    }
    return kinds;
}();

ByteKind KindOf(char c) {
    return kByteKinds[static_cast<unsigned char>(c)];
}

bool IsWideSeparatorAt(std::string_view text, std::size_t i) {
    const std::string_view three = text.substr(i, 3);
    for (const std::string_view separator : kWideSeparators) {
        if (three == separator) {
            return true;
        }
    }
    return false;
}

// Appends what the possible separator at text[i] becomes and returns the
// position after it.
std::size_t AppendSeparatorAt(std::string& out, std::string_view text, std::size_t i) {
    const char c = text[i];
    if (c == ' ') {
        std::size_t run = 0;
        while (i < text.size() && text[i] == ' ') {
            ++run;
            ++i;
        }
        out.append((run + 2) / 3, ',');
        return i;
    }
    if (c == '\t' || c == ';' || c == ':') {
        out += ',';
        return i + 1;
    }
    if (IsWideSeparatorAt(text, i)) {
        out += ',';
        return i + 3;
    }
    out += c;
    return i + 1;
}

// Copies the stretches of `text` without separators whole and rewrites the
// separators, so that most bytes cost a table look-up. With `stopAtLineEnd`
// the copy stops at the first CR or LF; the result is where it stopped.
std::size_t AppendNormalisedUpTo(std::string& out, std::string_view text, std::size_t i,
                                 bool stopAtLineEnd) {
    while (i < text.size()) {
        std::size_t plain = i;
        while (plain < text.size() && KindOf(text[plain]) == kPlainByte) {
            ++plain;
        }
        out.append(text, i, plain - i);
        i = plain;
        if (i == text.size() || (stopAtLineEnd && KindOf(text[i]) == kLineEnd)) {
            break;
        }
        if (KindOf(text[i]) == kLineEnd) {
            out += text[i++];
        } else {
            i = AppendSeparatorAt(out, text, i);
        }
    }
    return i;
}

// LeadingNumber of a field, quicker for the usual plain decimal that a comma
// or the line's end closes: std::from_chars reads the same characters that
// LeadingNumber would hand it, so the value is the same. With at most 15
// digits, the digits as an integer w < 2^53 and 10^k for k decimals are exact
// doubles, so the one correctly rounded w / 10^k is that same value. Anything
// else, and a value out of range, goes to LeadingNumber.
double FieldNumber(std::string_view text) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    const std::size_t digitsStart = i;
    std::uint64_t digits = 0;  // used only for 15 digits or fewer
    while (i < text.size() && IsDigit(text[i])) {
        digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
        ++i;
    }
    const std::size_t before = i - digitsStart;
    std::size_t decimals = 0;
    bool plain = before > 0;
    if (plain && i < text.size() && text[i] == '.') {
        const std::size_t decimalsStart = ++i;
        while (i < text.size() && IsDigit(text[i])) {
            digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
            ++i;
        }
        decimals = i - decimalsStart;
        plain = decimals > 0;
    }
    if (plain && (i == text.size() || text[i] == ',')) {
        if (before + decimals <= 15) {
            const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
            return digitsStart == 0 ? magnitude : -magnitude;
        }
        double value = 0.0;
        const auto result =
            std::from_chars(text.data(), text.data() + i, value, std::chars_format::fixed);
        if (result.ec == std::errc()) {
            return value;
        }
    }
    return LeadingNumber(text);
}

// The position after the line end at text[i]: CR LF, LF or a lone CR.
std::size_t AfterLineEnd(std::string_view text, std::size_t i) {
    return i + (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1);
}

// The clean-up pass, normalising each kept line on the way when `normalise`
// is set. That gives the same as normalising first: normalisation leaves line
// breaks alone and never empties a line.
CleanedList CleanUpLines(std::string_view text, bool normalise) {
    CleanedList cleaned;
    // Lone LF or CR breaks may become CR LF: at most one more byte per line.
    cleaned.text.reserve(text.size() + text.size() / 16 + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        if (KindOf(text[i]) != kLineEnd) {
            if (cleaned.lineCount++ > 0) {
                cleaned.text += "\r\n";
            }
            if (normalise) {
                i = AppendNormalisedUpTo(cleaned.text, text, i, true);
            } else {
                std::size_t end = i;
                while (end < text.size() && KindOf(text[end]) != kLineEnd) {
                    ++end;
                }
                cleaned.text.append(text, i, end - i);
                i = end;
            }
            if (i == text.size()) {
                break;
            }
        }
        i = AfterLineEnd(text, i);
    }
    return cleaned;
}

}  // namespace

void AppendNormalised(std::string& out, std::string_view text) {
    AppendNormalisedUpTo(out, text, 0, false);
}

void TH(std::string& text) {
    std::string normalised;
    normalised.reserve(text.size());
    AppendNormalised(normalised, text);
    text = std::move(normalised);
}

CleanedList CleanUp(std::string_view normalised) {
    return CleanUpLines(normalised, false);
}

CleanedList NormaliseAndCleanUp(std::string_view text) {
    return CleanUpLines(text, true);
}

std::size_t InputLineNumber(std::string_view text, std::size_t cleanedIndex) {
    std::size_t lineNumber = 1;
    std::size_t kept = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (KindOf(text[i]) != kLineEnd) {
            if (kept++ == cleanedIndex) {
                return lineNumber;
            }
            while (i < text.size() && KindOf(text[i]) != kLineEnd) {
                ++i;
            }
            if (i == text.size()) {
                break;
            }
        }
        i = AfterLineEnd(text, i);
        ++lineNumber;
    }
    return 0;
}

std::optional<std::string_view> FirstName(std::string_view cleaned) {
    const std::string_view firstLine = cleaned.substr(0, cleaned.find("\r\n"));
    const std::size_t comma = firstLine.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    return firstLine.substr(0, comma);
}

FieldReading ReadFields(std::string_view line, PointFields& fields) {
    const std::size_t c1 = line.find(',');
    if (c1 == std::string_view::npos) {
        return FieldReading::NoComma;
    }
    const std::size_t c2 = line.find(',', c1 + 1);
    if (c2 == std::string_view::npos) {
        return FieldReading::OneComma;
    }
    const double x = FieldNumber(line.substr(c1 + 1));
    const double y = FieldNumber(line.substr(c2 + 1));
    fields = {line.substr(0, c1), x, y};
    return FieldReading::Read;
}

}  // namespace wayfrel
