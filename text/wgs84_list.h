#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wayfrel {

// One point of a WGS-84 point list: latitude B and longitude L in decimal
// degrees, the ellipsoidal height H (m) when the line gives one.
struct Wgs84ListPoint {
    std::string name;  // UTF-8
    double latitude = 0.0;
    double longitude = 0.0;
    std::optional<double> height;
    std::size_t line = 0;  // 1-based line number in the text given
};

// A line that cannot be read: its number and a Chinese message naming it.
struct Wgs84ListError {
    std::size_t line = 0;
    std::string message;
};

// Reads a WGS-84 list "name,B,L[,H]", one point per line, with the point list's
// separators. B and L are decimal degrees or d°m′s″ (ReadAngleField); H, when
// present and not empty, a decimal number. Blank lines are skipped; a first
// line whose B and L are both not numbers is a heading and is skipped too.
// Latitudes must lie within −90…90 and longitudes within −180…360.
std::variant<std::vector<Wgs84ListPoint>, Wgs84ListError> ReadWgs84List(std::string_view text);

}  // namespace wayfrel
