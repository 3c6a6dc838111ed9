#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "text/sheet_points.h"

namespace wayfrel {

// One sheet of a spreadsheet or CSV file as cell texts.
struct Sheet {
    std::string name;  // the sheet's name; the file name for CSV
    std::vector<SheetRow> rows;
};

// Reads `path` (.xlsx, .ods or .csv, by GDAL) with every cell as its text and
// every row as it stands (no heading taken, rows numbered as the sheet shows
// them): the sheet named `sheet`, or the first. The message (Chinese) when the
// file cannot be read or has no such sheet.
std::variant<Sheet, std::string> ReadSheet(const std::string& path,
                                           const std::optional<std::string>& sheet);

// `text` (UTF-8, already decoded) read as a CSV file named `name` (the
// sheet's name, and the name in messages), as ReadSheet reads a .csv file:
// separators found by GDAL (comma, semicolon, tab), quotes honoured.
std::variant<Sheet, std::string> ReadCsvSheet(const std::string& name, std::string_view text);

// Whether the file name ends in .xlsx, .ods or .csv (any case).
bool IsSheetFile(const std::string& path);

}  // namespace wayfrel
