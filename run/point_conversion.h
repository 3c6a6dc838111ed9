#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/converted_points.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/source_point.h"
#include "run/plane_point.h"
#include "run/stop_cause.h"

namespace wayfrel {

class Transformer;

// The first line, in list order, that could not be read or converted.
struct LineFailure {
    std::size_t index = 0;  // 0-based line of the cleaned list
    std::string line;       // its text, as the messages quote it
    StopCause cause = StopCause::NotConvertible;
    std::string detail;  // NotNumber, Implausible: the message after "第N行"
};

struct ConvertedLines {
    std::vector<RunPoint> points;  // complete only when there is no failure
    std::optional<LineFailure> failure;
};

// Reads and converts every line of the cleaned list (lines joined by CR LF)
// from line `firstLine` (0-based) on; `points` holds one point per converted
// line, its name a place in `cleanedList`. `local` is the plane points' ellipsoid, or nullptr for
// WGS-84 input. A plane point's zone number in Y sets its own central meridian in place of Lo. Long
// lists are converted on all cores; the result is the same as one pass in list order, including
// which failure is reported. `maxThreads` limits the threads (0: no limit but the cores). With
// `defined` (a defined system to WGS-84) every point goes through it instead, in that system's own
// form at height parameters.h; `local` and the parameters' Lo and shift are then unused.
ConvertedLines ConvertLines(std::string_view cleanedList, std::size_t lineCount,
                            std::size_t firstLine, const ConversionParameters& parameters,
                            const Ellipsoid* local, unsigned maxThreads = 0,
                            const Transformer* defined = nullptr);

// ConvertLines for points that came read (a sheet's): the same checks and
// conversion, point i into points[i] (its name left to the caller), a
// failure's index that of the point and its line "name,first,second[,h]".
ConvertedLines ConvertSourcePoints(std::span<const SourcePoint> points,
                                   const ConversionParameters& parameters, const Ellipsoid* local,
                                   unsigned maxThreads = 0, const Transformer* defined = nullptr);

}  // namespace wayfrel
