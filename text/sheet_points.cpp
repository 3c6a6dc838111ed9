/*
 * Turns sheet rows (cell texts with their sheet row numbers) into points or into point-list text,
 * finding columns by a heading row when the first non-blank row holds a known heading word.
 * ReadSheetPoints maps headings through SheetColumn to four fixed slots and parses each data row
 * itself. SheetAsListText instead maps headings to a caller's column list and rebuilds tab-joined
 * text, one line per sheet row, for the list readers to parse. Both skip blank rows, drop a
 * recognised heading row, stop at the first bad cell and return a message naming the sheet, row
 * and column letter.
 */
#include "text/sheet_points.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "text/degrees_field.h"
#include "text/number_field.h"
#include "text/point_headings.h"

namespace wayfrel {
namespace {

// Slots of ReadSheetPoints' column table: kFirst is X or latitude, kSecond is Y or longitude, and
// kColumns is the count that sizes its arrays.
enum Column { kName, kFirst, kSecond, kHeight, kColumns };

// Which of ReadSheetPoints' columns a heading names, for plane or geographic
// points (the heading table: text/point_headings).
std::optional<Column> SheetColumn(std::string_view cell, bool geographic) {
    const std::optional<PointColumn> column = HeadingColumn(cell);
    if (!column) {
        return std::nullopt;
    }
    // A plane sheet accepts only north/east headings and a geographic one only latitude/longitude.
    // For example, 北 in a geographic sheet or lat in a plane one yields no column, so such a cell
    // does not make its row a heading. A GPS height heading never maps.
    switch (*column) {
        case PointColumn::kName:
            return kName;
        case PointColumn::kHeight:
            return kHeight;
        case PointColumn::kNorth:
        case PointColumn::kLatitude:
            if (geographic == (*column == PointColumn::kLatitude)) {
                return kFirst;
            }
            return std::nullopt;
        case PointColumn::kEast:
        case PointColumn::kLongitude:
            if (geographic == (*column == PointColumn::kLongitude)) {
                return kSecond;
            }
            return std::nullopt;
        case PointColumn::kGpsHeight:
            return std::nullopt;
    }
    return std::nullopt;
}

// A row is blank when every cell holds only spaces and tabs; a row with no cells at all is blank
// too.
bool Blank(const SheetRow& row) {
    for (const std::string& cell : row.cells) {
        if (cell.find_first_not_of(" \t") != std::string::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Bijective base 26: the increment before the loop and the decrement per digit make A the digit
// for 0 at every place. Tracing 26: it becomes 27, then 26 gives A and leaves 1, then 0 gives A
// and leaves 0, and reversing gives AA. Likewise 701 gives ZZ.
std::string ColumnLetters(std::size_t index) {
    std::string letters;
    ++index;
    while (index > 0) {
        --index;
        letters.push_back(static_cast<char>('A' + index % 26));
        index /= 26;
    }
    return {letters.rbegin(), letters.rend()};
}

std::variant<std::vector<SheetPoint>, std::string> ReadSheetPoints(
    const std::vector<SheetRow>& rows, const std::string& sheet, bool geographic) {
    // Without a heading the columns are positional: name in A, first coordinate in B, second in C,
    // height in D.
    std::array<std::optional<std::size_t>, kColumns> columns{0, 1, 2, 3};
    std::size_t first = 0;
    while (first < rows.size() && Blank(rows[first])) {
        ++first;
    }
    if (first < rows.size()) {
        std::array<std::optional<std::size_t>, kColumns> found;
        bool any = false;
        // A repeated heading keeps its first, leftmost column. Any cell that names a column makes
        // the whole row a heading, so both coordinate columns must then be among its cells.
        for (std::size_t c = 0; c < rows[first].cells.size(); ++c) {
            if (const auto column = SheetColumn(rows[first].cells[c], geographic)) {
                if (!found[*column]) {
                    found[*column] = c;
                }
                any = true;
            }
        }
        if (any) {
            const std::string_view need = geographic ? "B/纬度和L/经度" : "X/北和Y/东";
            if (!found[kFirst] || !found[kSecond]) {
                return sheet + " 第" + std::to_string(rows[first].number) + "行：标题行中找不到" +
                       std::string(need) + "列";
            }
            columns = found;
            // The heading row is consumed only when it is recognised; otherwise the first
            // non-blank row is read as data.
            ++first;
        }
    }
    std::vector<SheetPoint> points;
    for (std::size_t r = first; r < rows.size(); ++r) {
        const SheetRow& row = rows[r];
        if (Blank(row)) {
            continue;
        }
        // A column absent from the table, or a row shorter than the column's index, gives no cell.
        // Name and coordinates then read as empty text, so a missing coordinate fails with an
        // empty quoted value.
        const auto cell = [&](Column column) -> std::optional<std::string_view> {
            if (!columns[column] || *columns[column] >= row.cells.size()) {
                return std::nullopt;
            }
            return std::string_view(row.cells[*columns[column]]);
        };
        const auto where = [&](Column column) {
            return sheet + " 第" + std::to_string(row.number) + "行 " +
                   ColumnLetters(columns[column].value_or(0)) + "列：";
        };
        SheetPoint point;
        point.row = row.number;
        point.name = std::string(cell(kName).value_or(""));
        for (const Column column : {kFirst, kSecond}) {
            const std::string_view text = cell(column).value_or("");
            // Plain numbers are tried first, and only geographic sheets fall back to degree forms
            // such as d°m′s″, so a plane X never reads as an angle.
            std::optional<double> value = ReadNumberField(text);
            if (!value && geographic) {
                value = ReadDegreesField(text);
            }
            if (!value) {
                const char* what = geographic ? (column == kFirst ? "纬度" : "经度")
                                              : (column == kFirst ? "X" : "Y");
                return where(column) + "“" + std::string(text) + "”不是有效的" + what;
            }
            (column == kFirst ? point.first : point.second) = *value;
        }
        // Height is optional: a missing or whitespace-only cell leaves point.h empty, but any
        // other text must read as a number or the whole reading fails.
        if (const auto text = cell(kHeight);
            text && text->find_first_not_of(" \t") != std::string_view::npos) {
            point.h = ReadNumberField(*text);
            if (!point.h) {
                return where(kHeight) + "“" + std::string(*text) + "”不是有效的高程";
            }
        }
        // An unnamed point gets P plus its 1-based position among the points read so far, not its
        // sheet row. A third point without a name becomes P3 even when blank rows came before it.
        if (point.name.empty()) {
            point.name = std::to_string(points.size() + 1);
            point.name.insert(0, 1, 'P');
        }
        points.push_back(std::move(point));
    }
    return points;
}

// Uses the same heading test as ReadSheetPoints: only the first non-blank row is inspected, and it
// counts as a heading when any one cell maps through SheetColumn. No rows, or only blank rows,
// gives false.
bool StartsWithHeading(const std::vector<SheetRow>& rows, bool geographic) {
    for (const SheetRow& row : rows) {
        if (Blank(row)) {
            continue;
        }
        for (const std::string& cell : row.cells) {
            if (SheetColumn(cell, geographic)) {
                return true;
            }
        }
        return false;
    }
    return false;
}

// A column without a cell (an optional column the heading lacks).
constexpr std::size_t kNoCell = static_cast<std::size_t>(-1);

std::variant<SheetListText, std::string> SheetAsListText(const std::vector<SheetRow>& rows,
                                                         const std::string& sheet,
                                                         const std::vector<ListColumn>& columns,
                                                         bool keepOthers) {
    const auto where = [&](const SheetRow& row, std::size_t column) {
        return sheet + " 第" + std::to_string(row.number) + "行 " + ColumnLetters(column) + "列：";
    };
    std::size_t first = 0;
    while (first < rows.size() && Blank(rows[first])) {
        ++first;
    }
    // Which cell each column takes; none: the cells as they stand.
    std::optional<std::vector<std::size_t>> taken;
    if (first < rows.size()) {
        std::vector<std::optional<std::size_t>> found(columns.size());
        bool any = false;
        // Each heading cell fills at most one list column, the first not yet found with that
        // heading, so two list columns sharing a heading take two separate cells from left to
        // right. Here any becomes true only on a match with the caller's columns, not on any known
        // heading word.
        for (std::size_t c = 0; c < rows[first].cells.size(); ++c) {
            const std::optional<PointColumn> heading = HeadingColumn(rows[first].cells[c]);
            for (std::size_t k = 0; k < columns.size(); ++k) {
                if (!found[k] && heading == columns[k].column) {
                    found[k] = c;
                    any = true;
                    break;
                }
            }
        }
        if (any) {
            std::vector<std::size_t> cells;
            for (std::size_t k = 0; k < columns.size(); ++k) {
                // An optional column missing from the heading gets kNoCell, an index past every
                // row's cells, so its field reads as empty text.
                if (!found[k] && columns[k].optional) {
                    found[k] = kNoCell;
                }
                if (!found[k]) {
                    return sheet + " 第" + std::to_string(rows[first].number) +
                           "行：标题行中找不到“" + std::string(ColumnHeading(columns[k].column)) +
                           "”列";
                }
                cells.push_back(*found[k]);
            }
            taken = std::move(cells);
            ++first;
        }
    }
    // headed tells callers whether the first non-blank row was a heading that was dropped from the
    // text.
    const bool headed = taken.has_value();
    std::string text;
    std::size_t line = 1;
    for (std::size_t r = first; r < rows.size(); ++r) {
        const SheetRow& row = rows[r];
        if (Blank(row)) {
            continue;
        }
        // Padding with newlines keeps line n of the text equal to sheet row n, so skipped blank
        // rows and the dropped heading row become empty lines. For example, a heading at row 1 and
        // data at row 2 start the text with a newline.
        for (; line < row.number; ++line) {
            text += "\n";
        }
        // The columns by heading, then (when kept) every other cell in its
        // order: a table's own columns, such as a use flag.
        std::vector<std::size_t> order = taken.value_or(std::vector<std::size_t>{});
        // Columns without a cell at the end stay away: no empty fields to trail.
        while (!order.empty() && order.back() == kNoCell) {
            order.pop_back();
        }
        // Without a heading, order starts empty, so every cell is appended in sheet order. With a
        // heading, only keepOthers appends the cells no column took, after the mapped ones.
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            if ((!taken || keepOthers) && std::find(order.begin(), order.end(), c) == order.end()) {
                order.push_back(c);
            }
        }
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::string_view cell =
                order[k] < row.cells.size() ? std::string_view(row.cells[order[k]]) : "";
            // A field containing an ASCII or full-width separator, or a line break, would split or
            // shift fields when the list is read back, so the whole conversion is refused.
            for (const std::string_view separator :
                 {",", ";", ":", "\t", "\r", "\n", "，", "、", "；", "："}) {
                if (cell.find(separator) != std::string_view::npos) {
                    return where(row, order[k]) + "“" + std::string(cell) +
                           "”含有分隔符，不能作为一个字段读入";
                }
            }
            if (k > 0) {
                text += '\t';
            }
            text += cell;
        }
        text += "\n";
        // line moves past this row so that the next row's padding counts from here.
        line = row.number + 1;
    }
    return SheetListText{std::move(text), headed};
}

}  // namespace wayfrel
