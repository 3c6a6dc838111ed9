// CSV text through GDAL's CSV reader into sheet rows, then the column
// readers: any text reads (or stops with a message naming the file); rows
// are numbered rising from 1; a point list made of the rows names no row
// the sheet does not have (line n of the text is row n).
#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/gdal_sheet.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/qt/qt_harnesses.h"
#include "text/sheet_points.h"

namespace wayfrel::fuzz::csv_sheet {

int Check(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = ReadCsvSheet("fuzz.csv", text);
    if (const auto* message = std::get_if<std::string>(&read)) {
        WAYFREL_REQUIRE(message->find("fuzz.csv") != std::string::npos, *message);
        return 0;
    }
    const Sheet& sheet = std::get<Sheet>(read);
    WAYFREL_REQUIRE(sheet.name == "fuzz.csv", sheet.name);
    std::size_t last = 0;
    for (const SheetRow& row : sheet.rows) {
        WAYFREL_REQUIRE(row.number > last, std::to_string(row.number));
        last = row.number;
    }
    for (const bool geographic : {false, true}) {
        const auto points = ReadSheetPoints(sheet.rows, sheet.name, geographic);
        if (const auto* message = std::get_if<std::string>(&points)) {
            WAYFREL_REQUIRE(message->rfind("fuzz.csv 第", 0) == 0, *message);
        }
    }
    const std::vector<ListColumn> columns = {
        {PointColumn::kName}, {PointColumn::kNorth}, {PointColumn::kEast}};
    const auto list = SheetAsListText(sheet.rows, sheet.name, columns);
    if (const auto* made = std::get_if<SheetListText>(&list)) {
        const auto lines =
            static_cast<std::size_t>(std::count(made->text.begin(), made->text.end(), '\n'));
        WAYFREL_REQUIRE(lines <= last, made->text);
    } else {
        WAYFREL_REQUIRE(std::get<std::string>(list).rfind("fuzz.csv 第", 0) == 0,
                        std::get<std::string>(list));
    }
    return 0;
}

}  // namespace wayfrel::fuzz::csv_sheet
