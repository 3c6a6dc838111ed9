// The spreadsheet/CSV column reader. Any cells: a stop names the sheet and a
// row the sheet has; otherwise every point comes from a non-blank row, in
// order, with a name and finite numbers, and at most the heading row is not a
// point. Column letters read back to their index.
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "text/sheet_points.h"

namespace wayfrel::fuzz::sheet_points {
namespace {

bool Blank(const SheetRow& row) {
    for (const std::string& cell : row.cells) {
        if (cell.find_first_not_of(" \t") != std::string::npos) {
            return false;
        }
    }
    return true;
}

std::size_t IndexOfLetters(const std::string& letters) {
    std::size_t index = 0;
    for (const char c : letters) {
        index = index * 26 + static_cast<std::size_t>(c - 'A' + 1);
    }
    return index - 1;
}

}  // namespace

int Check(const uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const uint8_t mode = in.Byte();
    const bool geographic = (mode & 1) != 0;
    const std::size_t column = (static_cast<std::size_t>(in.Byte()) << 8) | in.Byte();
    const std::string letters = ColumnLetters(column);
    WAYFREL_REQUIRE(IndexOfLetters(letters) == column, letters);

    // Rows are lines, cells are split at tabs; a row's number skips ahead by
    // the byte before it, as a sheet's empty rows do.
    std::vector<SheetRow> rows;
    std::size_t number = 0;
    while (in.Remaining() > 0 && rows.size() < 64) {
        SheetRow row;
        number += 1 + in.Byte() % 4;
        row.number = number;
        const std::string line = in.Text(256);
        std::size_t begin = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', begin);
            row.cells.push_back(line.substr(begin, tab - begin));
            if (tab == std::string::npos) {
                break;
            }
            begin = tab + 1;
        }
        rows.push_back(std::move(row));
    }

    const std::string sheet = "Sheet1";
    const auto read = ReadSheetPoints(rows, sheet, geographic);
    if (const auto* message = std::get_if<std::string>(&read)) {
        WAYFREL_REQUIRE(message->rfind(sheet + " 第", 0) == 0, *message);
        bool named = false;
        for (const SheetRow& row : rows) {
            named =
                named || message->rfind(sheet + " 第" + std::to_string(row.number) + "行", 0) == 0;
        }
        WAYFREL_REQUIRE(named, *message);
        return 0;
    }
    const auto& points = std::get<std::vector<SheetPoint>>(read);
    std::size_t nonBlank = 0;
    for (const SheetRow& row : rows) {
        nonBlank += Blank(row) ? 0 : 1;
    }
    WAYFREL_REQUIRE(points.size() <= nonBlank && points.size() + 1 >= nonBlank,
                    std::to_string(points.size()) + " of " + std::to_string(nonBlank));
    std::size_t last = 0;
    for (const SheetPoint& point : points) {
        WAYFREL_REQUIRE(point.row > last, std::to_string(point.row));
        last = point.row;
        bool fromRow = false;
        for (const SheetRow& row : rows) {
            fromRow = fromRow || (row.number == point.row && !Blank(row));
        }
        WAYFREL_REQUIRE(fromRow, std::to_string(point.row));
        WAYFREL_REQUIRE(!point.name.empty(), std::to_string(point.row));
        WAYFREL_REQUIRE(std::isfinite(point.first) && std::isfinite(point.second) &&
                            (!point.h || std::isfinite(*point.h)),
                        Show(point.first) + " " + Show(point.second));
    }
    return 0;
}

}  // namespace wayfrel::fuzz::sheet_points
