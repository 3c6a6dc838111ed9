#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "generate_gpx.h"
#include "geodesy/ellipsoid.h"
#include "plane_point.h"

namespace wayfrel {

// The first line, in list order, that could not be read or converted.
struct LineFailure {
    std::size_t index = 0;  // 0-based line of the cleaned list
    std::string_view line;
    StopCause cause = StopCause::NotConvertible;
};

struct ConvertedLines {
    std::vector<RunPoint> points;  // complete only when there is no failure
    std::optional<LineFailure> failure;
};

// Reads and converts every line of the cleaned list (lines joined by CR LF);
// the points' names are places in `cleanedList`.
// `local` is the plane points' ellipsoid, or nullptr for WGS-84 input. Long
// lists are converted on all cores; the result is the same as one pass in list
// order, including which failure is reported.
ConvertedLines ConvertLines(std::string_view cleanedList, std::size_t lineCount,
                            const ConversionParameters& parameters, const Ellipsoid* local);

}  // namespace wayfrel
