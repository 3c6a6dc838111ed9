#include "point_list.h"

#include <utility>

#include "leading_number.h"

namespace wayfrel {
namespace {

// The UTF-8 forms of the full-width separators; each is three bytes long.
constexpr std::string_view kWideSeparators[] = {
    "\xEF\xBC\x8C",  // ，
    "\xE3\x80\x81",  // 、
    "\xEF\xBC\x9B",  // ；
    "\xEF\xBC\x9A",  // ：
};

// Blank, tab, ";", ":" and the first bytes of the full-width separators.
bool MayStartSeparator(char c) {
    return c == ' ' || c == '\t' || c == ';' || c == ':' || c == '\xEF' || c == '\xE3';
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

}  // namespace

void AppendNormalised(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Copy the stretch without separators in one piece.
        std::size_t plain = i;
        while (plain < text.size() && !MayStartSeparator(text[plain])) {
            ++plain;
        }
        out.append(text, i, plain - i);
        i = plain;
        if (i == text.size()) {
            break;
        }
        const char c = text[i];
        if (c == ' ') {
            std::size_t run = 0;
            while (i < text.size() && text[i] == ' ') {
                ++run;
                ++i;
            }
            out.append((run + 2) / 3, ',');
        } else if (c == '\t' || c == ';' || c == ':') {
            out += ',';
            ++i;
        } else if (IsWideSeparatorAt(text, i)) {
            out += ',';
            i += 3;
        } else {
            out += c;
            ++i;
        }
    }
}

void TH(std::string& text) {
    std::string normalised;
    normalised.reserve(text.size());
    AppendNormalised(normalised, text);
    text = std::move(normalised);
}

namespace {

// The clean-up pass; with `normalise` each kept line is normalised on the way,
// which gives the same as normalising first: normalisation leaves line breaks
// alone and never empties a line.
CleanedList CleanUpLines(std::string_view text, bool normalise) {
    CleanedList cleaned;
    // Lone LF or CR breaks may become CR LF: at most one more byte per line.
    cleaned.text.reserve(text.size() + text.size() / 16 + 16);
    std::size_t lineNumber = 1;
    std::size_t i = 0;
    for (;;) {
        std::size_t end = i;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
            ++end;
        }
        if (end > i) {
            if (!cleaned.inputLines.empty()) {
                cleaned.text += "\r\n";
            }
            const std::string_view line = text.substr(i, end - i);
            if (normalise) {
                AppendNormalised(cleaned.text, line);
            } else {
                cleaned.text += line;
            }
            cleaned.inputLines.push_back(lineNumber);
        }
        if (end == text.size()) {
            break;
        }
        i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        ++lineNumber;
    }
    return cleaned;
}

}  // namespace

CleanedList CleanUp(std::string_view normalised) {
    return CleanUpLines(normalised, false);
}

CleanedList NormaliseAndCleanUp(std::string_view text) {
    return CleanUpLines(text, true);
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
    const double x = LeadingNumber(line.substr(c1 + 1));
    const double y = LeadingNumber(line.substr(c2 + 1));
    fields = {line.substr(0, c1), x, y};
    return FieldReading::Read;
}

}  // namespace wayfrel
