#pragma once

#include <optional>
#include <string_view>

namespace wayfrel {

// The columns a point table may have, whatever its source (a sheet's heading
// row, a list's heading line): the one table of their headings.
enum class PointColumn {
    kName,       // 点名, 点号, name …
    kNorth,      // X, 北, N, North, Northing, 北坐标, 纵坐标 …
    kEast,       // Y, 东, E, East, Easting, 东坐标, 横坐标 …
    kHeight,     // H, 高程, height, ele … (normal height, or a list's only height)
    kLatitude,   // B, 纬度, lat, latitude
    kLongitude,  // L, 经度, lon, longitude
    kGpsHeight,  // H84, 大地高, 椭球高, ellipsoidal height
};

// Which column `cell` names: compared without case (ASCII), without blanks
// around it and without a unit in brackets after it ("X(m)", "Y（米）",
// "纬度[°]"). None for any other text. Constant time per cell.
std::optional<PointColumn> HeadingColumn(std::string_view cell);

// The heading by which a column is named in messages ("点名", "x", "y", "h",
// "b", "l", "h84").
std::string_view ColumnHeading(PointColumn column);

// Whether `text` holds a decimal digit: a heading's coordinate fields hold
// none, a point's always do (the one rule that tells a heading line from a
// point line that does not read).
bool HasDigit(std::string_view text);

}  // namespace wayfrel
