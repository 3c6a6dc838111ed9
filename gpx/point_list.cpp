#include "point_list.h"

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

void TH(std::string& text) {
    // One pass, writing behind the read position: every replacement shrinks or
    // keeps the text, and none of them produces a character another one seeks.
    const std::string_view in = text;
    std::size_t out = 0;
    std::size_t i = 0;
    while (i < in.size()) {
        const char c = in[i];
        if (c == ' ') {
            std::size_t run = 0;
            while (i < in.size() && in[i] == ' ') {
                ++run;
                ++i;
            }
            for (std::size_t k = 0; k < (run + 2) / 3; ++k) {
                text[out++] = ',';
            }
        } else if (c == '\t' || c == ';' || c == ':') {
            text[out++] = ',';
            ++i;
        } else if ((c == '\xEF' || c == '\xE3') && IsWideSeparatorAt(in, i)) {
            text[out++] = ',';
            i += 3;
        } else {
            text[out++] = c;
            ++i;
        }
    }
    text.resize(out);
}

CleanedList CleanUp(std::string_view normalised) {
    CleanedList cleaned;
    // Lone LF or CR breaks may become CR LF: at most one more byte per line.
    cleaned.text.reserve(normalised.size() + normalised.size() / 16 + 16);
    std::size_t lineNumber = 1;
    std::size_t i = 0;
    while (i <= normalised.size()) {
        std::size_t end = normalised.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            end = normalised.size();
        }
        if (end > i) {
            if (!cleaned.inputLines.empty()) {
                cleaned.text += "\r\n";
            }
            cleaned.text.append(normalised, i, end - i);
            cleaned.inputLines.push_back(lineNumber);
        }
        if (end == normalised.size()) {
            break;
        }
        i = end +
            (normalised[end] == '\r' && end + 1 < normalised.size() && normalised[end + 1] == '\n'
                 ? 2
                 : 1);
        ++lineNumber;
    }
    return cleaned;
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
