#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace wayfrel {

// One point as a reader gives it, before any conversion: its name as the
// source holds it (UTF-8), where it stands there (a sheet's row or a list's
// line, 1-based), its two coordinates in the order its system takes them
// (plane: x northing, y easting, m; geographic: latitude, longitude, decimal
// degrees) and its own height (m) when the source has one. The sheet readers
// make these, and the Generate-GPX run takes them as they are.
struct SourcePoint {
    std::string name;
    std::size_t row = 0;
    double first = 0.0;
    double second = 0.0;
    std::optional<double> h;
};

}  // namespace wayfrel
