#include "point_list.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <system_error>
#include <utility>

#include "degrees_field.h"
#include "geodesy/arithmetic_error.h"
#include "plain_number.h"
#include "quoted_name.h"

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
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";     // U+FEFF

// What a byte can be for the normalisation and the clean-up pass.
enum ByteKind : unsigned char { kPlainByte, kLineEnd, kMaySeparate };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    kinds['\r'] = kinds['\n'] = kLineEnd;
    // blank, tab, ",", ";", ":" and the first bytes of the full-width
    // separators, the ideographic space and the byte-order mark
    for (const unsigned char c : {' ', '\t', ',', ';', ':', '\xEF', '\xE3'}) {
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

// The length of the blank (U+0020 or U+3000) at text[i], or 0.
std::size_t BlankLengthAt(std::string_view text, std::size_t i) {
    if (text[i] == ' ') {
        return 1;
    }
    return text.substr(i, 3) == kIdeographicSpace ? 3 : 0;
}

// The length of the separator other than a blank at text[i], or 0.
std::size_t SeparatorLengthAt(std::string_view text, std::size_t i) {
    const char c = text[i];
    if (c == ',' || c == '\t' || c == ';' || c == ':') {
        return 1;
    }
    return IsWideSeparatorAt(text, i) ? 3 : 0;
}

// Whether a byte-order mark at text[i] stands between the pieces of a broken
// UTF-8 sequence: dropping it would join them, perhaps into a separator, and a
// second pass would then read another list.
bool InsideBrokenSequence(const std::string& out, std::string_view text, std::size_t i) {
    const auto high = [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; };
    const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    return !out.empty() && high(out.back()) && i + 3 < text.size() && continuation(text[i + 3]);
}

// Rewrites the separators and copies the stretches without them whole, so
// that most bytes cost a table look-up. A run of blanks is padding, and
// dropped, at a line's start or end or next to another separator; elsewhere it
// becomes one comma. Every other separator becomes one comma of its own, and a
// byte-order mark inside the text is dropped. With `stopAtLineEnd` the copy
// stops at the first CR or LF; the result is where it stopped.
std::size_t AppendNormalisedUpTo(std::string& out, std::string_view text, std::size_t i,
                                 bool stopAtLineEnd, ListKind kind) {
    bool afterSeparator = true;  // at a line's start, or after a separator
    bool firstField = true;      // nothing of the line's first field written yet
    while (i < text.size()) {
        if (firstField && text[i] == '"') {
            // A quoted name ("P,2") followed by a separator is kept whole,
            // quotes and all: ReadFields takes it as one name.
            const std::size_t quoted = QuotedNameLength(text.substr(i));
            const std::size_t after = i + quoted;
            if (quoted > 0 &&
                (after == text.size() || KindOf(text[after]) == kLineEnd ||
                 BlankLengthAt(text, after) > 0 || SeparatorLengthAt(text, after) > 0)) {
                out.append(text, i, quoted);
                i = after;
                afterSeparator = false;
                firstField = false;
                continue;
            }
        }
        if (BlankLengthAt(text, i) == 0) {
            firstField = false;  // leading blanks are padding before the name
        }
        // A comma stays one comma: plain bytes and commas are copied in one
        // stretch, which ends after a separator when its last byte is one.
        std::size_t plain = i;
        while (plain < text.size() && (KindOf(text[plain]) == kPlainByte || text[plain] == ',')) {
            ++plain;
        }
        if (plain > i) {
            out.append(text, i, plain - i);
            afterSeparator = text[plain - 1] == ',';
            i = plain;
        }
        if (i == text.size()) {
            break;
        }
        if (KindOf(text[i]) == kLineEnd) {
            if (stopAtLineEnd) {
                break;
            }
            out += text[i++];
            afterSeparator = true;
            firstField = true;
        } else if (std::size_t blank = BlankLengthAt(text, i); blank > 0) {
            do {
                i += blank;
            } while (i < text.size() && (blank = BlankLengthAt(text, i)) > 0);
            const bool padding = afterSeparator || i == text.size() ||
                                 KindOf(text[i]) == kLineEnd || SeparatorLengthAt(text, i) > 0;
            if (!padding) {
                out += ',';
                afterSeparator = true;
            }
        } else if (kind == ListKind::Degrees && text[i] == ':' && i > 0 && IsDigit(text[i - 1]) &&
                   i + 1 < text.size() && IsDigit(text[i + 1])) {
            // d:m:s in a WGS-84 list: the colon joins the parts of one angle.
            out += text[i++];
            afterSeparator = false;
        } else if (const std::size_t separator = SeparatorLengthAt(text, i); separator > 0) {
            out += ',';
            afterSeparator = true;
            i += separator;
        } else if (text.substr(i, 3) == kByteOrderMark && !InsideBrokenSequence(out, text, i)) {
            i += 3;
        } else {
            out += text[i++];
            afterSeparator = false;
        }
    }
    return i;
}

// Whether a normalised line holds nothing but commas (or nothing).
bool OnlySeparators(std::string_view line) {
    return line.find_first_not_of(',') == std::string_view::npos;
}

// One coordinate field (the text between two commas) read whole: a plain
// decimal number (PlainNumber) or, for `degrees`, also
// degrees, minutes and seconds. The usual plain decimal is read straight: with
// at most 15 digits, the digits as an integer w < 2^53 and 10^k for k decimals
// are exact doubles, so the one correctly rounded w / 10^k is the value
// std::from_chars gives. Anything else, and a value out of range, goes the
// long way.
std::optional<double> FieldNumber(std::string_view text, bool degrees) {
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
    if (plain && i == text.size()) {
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
    if (const std::optional<double> value = PlainNumber(text)) {
        return value;
    }
    return degrees ? ReadDegreesField(text) : std::nullopt;
}

// The position after the line end at text[i]: CR LF, LF or a lone CR.
std::size_t AfterLineEnd(std::string_view text, std::size_t i) {
    return i + (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1);
}

// The clean-up pass, normalising each kept line on the way when `normalise`
// is set. That gives the same as normalising first: normalisation leaves line
// breaks alone. Lines that hold nothing but separators are dropped like empty
// ones.
CleanedList CleanUpLines(std::string_view text, bool normalise, ListKind kind) {
    CleanedList cleaned;
    // Lone LF or CR breaks may become CR LF: at most one more byte per line.
    cleaned.text.reserve(text.size() + text.size() / 16 + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        if (KindOf(text[i]) != kLineEnd) {
            const std::size_t before = cleaned.text.size();
            if (cleaned.lineCount > 0) {
                cleaned.text += "\r\n";
            }
            const std::size_t lineStart = cleaned.text.size();
            if (normalise) {
                i = AppendNormalisedUpTo(cleaned.text, text, i, true, kind);
            } else {
                std::size_t end = i;
                while (end < text.size() && KindOf(text[end]) != kLineEnd) {
                    ++end;
                }
                cleaned.text.append(text, i, end - i);
                i = end;
            }
            if (OnlySeparators(std::string_view(cleaned.text).substr(lineStart))) {
                cleaned.text.resize(before);
            } else {
                ++cleaned.lineCount;
            }
            if (i == text.size()) {
                break;
            }
        }
        i = AfterLineEnd(text, i);
    }
    return cleaned;
}

// Whether the input line starting at text[i] is kept by the clean-up pass;
// `end` receives where it ends.
bool KeptLine(std::string_view text, std::size_t i, std::size_t& end, ListKind kind) {
    std::string normalised;
    end = AppendNormalisedUpTo(normalised, text, i, true, kind);
    return !OnlySeparators(normalised);
}

}  // namespace

void AppendNormalised(std::string& out, std::string_view text, ListKind kind) {
    AppendNormalisedUpTo(out, text, 0, false, kind);
}

void TH(std::string& text, ListKind kind) {
    std::string normalised;
    normalised.reserve(text.size());
    AppendNormalised(normalised, text, kind);
    text = std::move(normalised);
}

CleanedList CleanUp(std::string_view normalised) {
    return CleanUpLines(normalised, false, ListKind::Plane);
}

CleanedList NormaliseAndCleanUp(std::string_view text, ListKind kind) {
    return CleanUpLines(text, true, kind);
}

std::size_t InputLineNumber(std::string_view text, std::size_t cleanedIndex, ListKind kind) {
    std::size_t lineNumber = 1;
    std::size_t kept = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (KindOf(text[i]) != kLineEnd) {
            std::size_t end = i;
            if (KeptLine(text, i, end, kind) && kept++ == cleanedIndex) {
                return lineNumber;
            }
            i = end;
            if (i == text.size()) {
                break;
            }
        }
        i = AfterLineEnd(text, i);
        ++lineNumber;
    }
    return 0;
}

std::size_t MixedSeparatorLine(std::string_view text) {
    // One search per separator: find_first_of("\t;") would call memchr for
    // every byte of the list.
    if (text.find('\t') == std::string_view::npos && text.find(';') == std::string_view::npos &&
        text.find("\xEF\xBC\x9B") == std::string_view::npos) {
        return 0;  // the usual list: nothing to look at
    }
    // What stands next to a comma inside a field: not a blank, a separator or a line end.
    const auto fieldByte = [&](std::size_t i) {
        const char c = text[i];
        return c != ' ' && c != '\t' && c != ',' && c != ';' && c != ':' && c != '\r' &&
               c != '\n' && BlankLengthAt(text, i) == 0 && SeparatorLengthAt(text, i) == 0;
    };
    std::size_t lineNumber = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        bool tabOrSemicolon = false;
        bool innerComma = false;
        // A quoted name ("P,2") holds its commas: they split nothing.
        const std::size_t quotedEnd = i + QuotedNameLength(text.substr(i));
        while (end < text.size() && KindOf(text[end]) != kLineEnd) {
            if (end < quotedEnd) {
                ++end;
                continue;
            }
            const char c = text[end];
            if (c == '\t' || c == ';' || text.substr(end, 3) == "\xEF\xBC\x9B") {
                tabOrSemicolon = true;
            }
            const std::size_t comma =
                c == ',' ? 1 : (text.substr(end, 3) == "\xEF\xBC\x8C" ? 3 : 0);
            const bool wideBefore = end >= i + 3 && (BlankLengthAt(text, end - 3) == 3 ||
                                                     SeparatorLengthAt(text, end - 3) == 3);
            if (comma > 0 && end > i && fieldByte(end - 1) && !wideBefore &&
                end + comma < text.size() && fieldByte(end + comma)) {
                innerComma = true;
            }
            ++end;
        }
        if (tabOrSemicolon && innerComma) {
            return lineNumber;
        }
        if (end == text.size()) {
            break;
        }
        i = AfterLineEnd(text, end);
        ++lineNumber;
    }
    return 0;
}

std::size_t CleanedIndexOf(std::string_view text, std::size_t inputLine, ListKind kind) {
    std::size_t lineNumber = 1;
    std::size_t kept = 0;
    std::size_t i = 0;
    while (i < text.size() && lineNumber < inputLine) {
        if (KindOf(text[i]) != kLineEnd) {
            std::size_t end = i;
            if (KeptLine(text, i, end, kind)) {
                ++kept;
            }
            i = end;
            if (i == text.size()) {
                break;
            }
        }
        i = AfterLineEnd(text, i);
        ++lineNumber;
    }
    return kept;
}

std::optional<std::string_view> FirstName(std::string_view cleaned) {
    const std::string_view firstLine = cleaned.substr(0, cleaned.find("\r\n"));
    const std::size_t comma = firstLine.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    return firstLine.substr(0, comma);
}

std::size_t NameEnd(std::string_view line) {
    if (!line.empty() && line[0] == '"') {
        const std::size_t quoted = QuotedNameLength(line);
        if (quoted > 0 && quoted < line.size() && line[quoted] == ',') {
            return quoted;
        }
    }
    return line.find(',');
}

std::string_view NameOf(std::string_view line, std::size_t nameEnd) {
    std::string_view name = line.substr(0, nameEnd);
    if (name.size() >= 3 && name.front() == '"' && QuotedNameLength(name) == name.size()) {
        name = name.substr(1, name.size() - 2);
    }
    return name;
}

FieldReading ReadFields(std::string_view line, PointFields& fields, bool degrees) {
    const std::size_t c1 = NameEnd(line);
    if (c1 == std::string_view::npos) {
        return FieldReading::NoComma;
    }
    const std::size_t c2 = line.find(',', c1 + 1);
    if (c2 == std::string_view::npos) {
        return FieldReading::OneComma;
    }
    const std::string_view xText = line.substr(c1 + 1, c2 - c1 - 1);
    const std::string_view yText = line.substr(c2 + 1, line.find(',', c2 + 1) - (c2 + 1));
    const std::optional<double> x = FieldNumber(xText, degrees);
    const std::optional<double> y = FieldNumber(yText, degrees);
    fields.name = NameOf(line, c1);
    fields.xText = xText;
    fields.yText = yText;
    if (!x || !y) {
        return !x && !y ? FieldReading::NeitherNumber
                        : (!x ? FieldReading::XNotNumber : FieldReading::YNotNumber);
    }
    fields.x = *x;
    fields.y = *y;
    return FieldReading::Read;
}

bool IsHeadingLine(std::string_view line, bool degrees) {
    PointFields fields;
    try {
        // A field with a digit is a number written wrongly ("3500532m", full-width
        // digits, quotes), never a heading: the run stops on it.
        return ReadFields(line, fields, degrees) == FieldReading::NeitherNumber &&
               !HoldsDigit(fields.xText) && !HoldsDigit(fields.yText);
    } catch (const ArithmeticError&) {
        return false;  // a number, only too large: the run reports it
    }
}

}  // namespace wayfrel
