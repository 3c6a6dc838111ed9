/*
 * Maps a point table's heading cell to the column it names by normalising the cell and looking it
 * up in one fixed table, and gives the short heading used for each column in messages.
 * HeadingColumn trims ASCII blanks and tabs and lowers ASCII letters. It then tries the whole text
 * and, failing that, the text with a trailing bracketed unit cut off. Both tries use the same
 * front-to-back search, where the first equal entry decides. HasDigit is a separate check that
 * looks only at ASCII digits.
 */
#include "text/point_headings.h"

#include <array>
#include <string>

namespace wayfrel {
namespace {

// One table entry: the spelling a cell must equal byte for byte after trimming and lowering, and
// the column that spelling names.
struct Heading {
    std::string_view text;  // lower case
    PointColumn column;
};

// Each spelling appears once, so the order affects only search time. Lower leaves Chinese text
// unchanged, so those spellings are stored exactly as written. ASCII spellings must be stored in
// lower case, or they can never match.
constexpr std::array kHeadings = {
    Heading{"点名", PointColumn::kName},
    Heading{"名称", PointColumn::kName},
    Heading{"name", PointColumn::kName},
    Heading{"点号", PointColumn::kName},
    Heading{"编号", PointColumn::kName},
    Heading{"点", PointColumn::kName},
    Heading{"x", PointColumn::kNorth},
    Heading{"北", PointColumn::kNorth},
    Heading{"n", PointColumn::kNorth},
    Heading{"north", PointColumn::kNorth},
    Heading{"northing", PointColumn::kNorth},
    Heading{"北坐标", PointColumn::kNorth},
    Heading{"纵坐标", PointColumn::kNorth},
    Heading{"x_north", PointColumn::kNorth},
    Heading{"x坐标", PointColumn::kNorth},
    Heading{"x(北)", PointColumn::kNorth},
    Heading{"y", PointColumn::kEast},
    Heading{"东", PointColumn::kEast},
    Heading{"e", PointColumn::kEast},
    Heading{"east", PointColumn::kEast},
    Heading{"easting", PointColumn::kEast},
    Heading{"东坐标", PointColumn::kEast},
    Heading{"横坐标", PointColumn::kEast},
    Heading{"y_east", PointColumn::kEast},
    Heading{"y坐标", PointColumn::kEast},
    Heading{"y(东)", PointColumn::kEast},
    Heading{"h", PointColumn::kHeight},
    Heading{"高程", PointColumn::kHeight},
    Heading{"高", PointColumn::kHeight},
    Heading{"正常高", PointColumn::kHeight},
    Heading{"height", PointColumn::kHeight},
    Heading{"elevation", PointColumn::kHeight},
    Heading{"ele", PointColumn::kHeight},
    Heading{"z", PointColumn::kHeight},
    Heading{"b", PointColumn::kLatitude},
    Heading{"纬度", PointColumn::kLatitude},
    Heading{"lat", PointColumn::kLatitude},
    Heading{"latitude", PointColumn::kLatitude},
    Heading{"l", PointColumn::kLongitude},
    Heading{"经度", PointColumn::kLongitude},
    Heading{"lon", PointColumn::kLongitude},
    Heading{"long", PointColumn::kLongitude},
    Heading{"longitude", PointColumn::kLongitude},
    Heading{"h84", PointColumn::kGpsHeight},
    Heading{"大地高", PointColumn::kGpsHeight},
    Heading{"椭球高", PointColumn::kGpsHeight},
    Heading{"ellipsoidal height", PointColumn::kGpsHeight},
};

// Only the ASCII space and tab count here. An ideographic space U+3000 around a cell is kept, so
// the lookup fails.
bool Blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && Blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && Blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// `text` without a bracketed unit at its end: "(m)", "（米）", "[°]".
std::string_view WithoutUnit(std::string_view text) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kBrackets = {{
        {"(", ")"},
        {"（", "）"},
        {"[", "]"},
    }};
    // The closing bracket must be the cell's last bytes, and the opening one must come after the
    // first byte, so a bare unit such as "(m)" stays whole. The last opening bracket is taken:
    // "x(北)(m)" becomes "x(北)". Bracket kinds are not mixed, so "x(m]" is left as it is.
    for (const auto& [open, close] : kBrackets) {
        if (text.size() > close.size() && text.ends_with(close)) {
            const auto at = text.rfind(open);
            if (at != std::string_view::npos && at > 0) {
                return Trim(text.substr(0, at));
            }
        }
    }
    return text;
}

// Only A–Z change. Every byte of a multi-byte UTF-8 character is above 0x7F and passes through
// unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::optional<PointColumn> Find(std::string_view heading) {
    for (const Heading& h : kHeadings) {
        if (h.text == heading) {
            return h.column;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<PointColumn> HeadingColumn(std::string_view cell) {
    // Trimming happens before the size check, so padding does not count toward the 64-byte limit.
    // A cell that is empty after trimming, or longer than 64 bytes, is turned away without a
    // search.
    const std::string heading = Lower(Trim(cell));
    if (heading.empty() || heading.size() > 64) {
        return std::nullopt;
    }
    // "x(北)" is a heading whole; "x(m)" without its unit.
    if (const auto whole = Find(heading)) {
        return whole;
    }
    // Example: " Y（米） " trims and lowers to "y（米）". It misses as a whole, loses "（米）" and matches
    // "y", giving kEast.
    return Find(WithoutUnit(heading));
}

std::string_view ColumnHeading(PointColumn column) {
    switch (column) {
        case PointColumn::kName:
            return "点名";
        case PointColumn::kNorth:
            return "x";
        case PointColumn::kEast:
            return "y";
        case PointColumn::kHeight:
            return "h";
        case PointColumn::kLatitude:
            return "b";
        case PointColumn::kLongitude:
            return "l";
        case PointColumn::kGpsHeight:
            return "h84";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

// Counts ASCII 0–9 only. Full-width digits, which HoldsDigit also counts, give false here.
bool HasDigit(std::string_view text) {
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            return true;
        }
    }
    return false;
}

}  // namespace wayfrel
