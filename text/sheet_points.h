#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "geodesy/source_point.h"
#include "text/point_headings.h"

namespace wayfrel {

// One row of a sheet (spreadsheet or CSV) as cell texts, with its row number
// as the sheet shows it (1-based).
struct SheetRow {
    std::size_t number = 0;
    std::vector<std::string> cells;  // UTF-8, column A first
};

// A point read from a sheet is the one point a reader gives (SourcePoint).
using SheetPoint = SourcePoint;

// Reads the points of `rows`. The columns are found by the first non-empty
// row's headings, in any order and case, as text/point_headings names them
// (点名/name, X/北/N/North/Northing/北坐标, Y/东/E/East/Easting/东坐标, H/高程,
// B/纬度/lat, L/经度/lon, a unit in brackets allowed: "X(m)"). Without a heading the
// columns are the point list's: name, X, Y[, H] (or name, B, L[, H]).
// `geographic` reads B and L (decimal degrees or d°m′s″) instead of X and Y.
// Every value goes through the point-list rules (ReadNumberField,
// ReadDegreesField); empty rows are skipped. A cell that does not read stops
// the whole reading: the result is the message "<sheet> 第<row>行 <column>列：…"
// (column as a letter, A…). Time and memory grow linearly.
std::variant<std::vector<SheetPoint>, std::string> ReadSheetPoints(
    const std::vector<SheetRow>& rows, const std::string& sheet, bool geographic);

// Whether the first non-blank row is a heading ReadSheetPoints knows: one
// of its cells names a column (点名, X, Y, H, or 纬度, 经度 for `geographic`).
bool StartsWithHeading(const std::vector<SheetRow>& rows, bool geographic);

// One column of a point list, named by the headings of the table in
// text/point_headings.
struct ListColumn {
    PointColumn column;
    bool optional = false;  // a heading row may lack it: its cells are then empty
};

// The rows as the text of a point list whose columns are `columns`, in their
// order, for the list readers: line n of the text is row n of the sheet (so
// that their messages name the sheet's rows), cells joined by tabs. When the
// first non-blank row names a column it is a heading (`headed`): each column
// is then taken from the cell its heading names (all but optional ones must
// be there), and the
// heading row is left out, and the other cells follow them only with
// `keepOthers`; without a heading the cells stand in the order they are.
// A cell holding a list separator (, ; : tab and their full-width forms)
// would split and is refused. The message: "<sheet> 第<row>行 <column>列：…".
struct SheetListText {
    std::string text;
    bool headed = false;
};
std::variant<SheetListText, std::string> SheetAsListText(const std::vector<SheetRow>& rows,
                                                         const std::string& sheet,
                                                         const std::vector<ListColumn>& columns,
                                                         bool keepOthers = false);

// The column letter(s) of a 0-based column index: A … Z, AA …
std::string ColumnLetters(std::size_t index);

}  // namespace wayfrel
