#include "store_text.h"

#include <optional>
#include <vector>

#include "text/blanks.h"

namespace wayfrel::calculator {
namespace {

constexpr std::string_view kSection = "TEXT";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string KeyName(std::size_t index) {
    return "Text" + std::to_string(index + 1);
}

// One line of the file: its content and the line break that ended it (empty
// for a last line without one).
struct Line {
    std::string_view content;
    std::string_view ending;
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        if (lf == std::string_view::npos) {
            lines.push_back({text, {}});
            break;
        }
        std::size_t contentEnd = lf;
        if (contentEnd > 0 && text[contentEnd - 1] == '\r') {
            --contentEnd;
        }
        lines.push_back({text.substr(0, contentEnd), text.substr(contentEnd, lf + 1 - contentEnd)});
        text.remove_prefix(lf + 1);
    }
    return lines;
}

// The section name when the line is a section header.
std::optional<std::string_view> SectionName(std::string_view content) {
    content = TrimBlanks(content);
    if (content.size() < 2 || content.front() != '[') {
        return std::nullopt;
    }
    const std::size_t close = content.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return TrimBlanks(content.substr(1, close - 1));
}

// The index of the key Text1 … Text11 the line sets, with its value.
std::optional<std::size_t> KeyIndex(std::string_view content, std::string_view* value) {
    const std::string_view trimmed = TrimBlanks(content);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') {
        return std::nullopt;
    }
    const std::size_t eq = content.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view key = TrimBlanks(content.substr(0, eq));
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (EqualsIgnoringCase(key, KeyName(i))) {
            if (value) {
                *value = TrimBlanks(content.substr(eq + 1));
            }
            return i;
        }
    }
    return std::nullopt;
}

std::string CutToMaxBytes(std::string_view value) {
    if (value.size() <= kMaxStoredValueBytes) {
        return std::string(value);
    }
    std::size_t cut = kMaxStoredValueBytes;
    // Back off to the start of the character the cut would split.
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(value.substr(0, cut));
}

std::string KeyLine(std::size_t index, std::string_view value) {
    std::string line = KeyName(index) + "=";
    for (const char c : value) {
        line += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return line;
}

}  // namespace

Fields ParseStoreText(std::string_view iniText) {
    Fields values;
    std::array<bool, kFieldCount> seen{};
    bool inSection = false;
    for (const Line& line : SplitLines(iniText)) {
        if (const auto name = SectionName(line.content)) {
            inSection = EqualsIgnoringCase(*name, kSection);
            continue;
        }
        std::string_view value;
        if (inSection) {
            if (const auto index = KeyIndex(line.content, &value); index && !seen[*index]) {
                // The first occurrence counts, as the update writes only that one.
                seen[*index] = true;
                values[*index] = CutToMaxBytes(value);
            }
        }
    }
    return values;
}

std::string UpdateStoreText(std::string_view iniText, const Fields& values) {
    const std::vector<Line> lines = SplitLines(iniText);

    // Where the first [TEXT] section starts and ends, and which line holds
    // each key's first occurrence in it.
    std::optional<std::size_t> header;
    std::array<std::optional<std::size_t>, kFieldCount> keyLine{};
    std::size_t lastKeyLine = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = SectionName(lines[i].content)) {
            if (header) {
                break;
            }
            if (EqualsIgnoringCase(*name, kSection)) {
                header = i;
                lastKeyLine = i;
            }
            continue;
        }
        if (header) {
            if (const auto index = KeyIndex(lines[i].content, nullptr)) {
                if (!keyLine[*index]) {
                    keyLine[*index] = i;
                }
                lastKeyLine = i;
            }
        }
    }

    std::string missing;  // the lines for keys not yet in the file, CR LF each
    for (std::size_t k = 0; k < kFieldCount; ++k) {
        if (!keyLine[k]) {
            missing += KeyLine(k, values[k]) + "\r\n";
        }
    }

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::optional<std::size_t> replaced;
        for (std::size_t k = 0; k < kFieldCount; ++k) {
            if (keyLine[k] == i) {
                replaced = k;
            }
        }
        if (replaced) {
            out += KeyLine(*replaced, values[*replaced]);
        } else {
            out += lines[i].content;
        }
        const bool insertAfter = header && i == lastKeyLine && !missing.empty();
        // A last line without a break gets one when lines follow it.
        out += lines[i].ending.empty() && insertAfter ? std::string_view("\r\n") : lines[i].ending;
        if (insertAfter) {
            out += missing;
        }
    }
    if (!header) {
        if (!out.empty() && out.back() != '\n') {
            out += "\r\n";
        }
        out += "[TEXT]\r\n";
        out += missing;
    }
    return out;
}

}  // namespace wayfrel::calculator
