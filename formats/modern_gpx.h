#pragma once

#include <span>
#include <string>
#include <string_view>

#include "formats/converted_points.h"

namespace wayfrel {

// What a present-day GPX says besides the points.
struct ModernGpxInfo {
    std::string_view creator;      // the gpx element's creator, e.g. "Wayfrel 1.0"
    std::string_view time;         // the time of writing, UTC, as xsd:dateTime ("…T…Z")
    std::string_view description;  // the coordinate system and shift used (UTF-8)
    double height = 0.0;           // every point's <ele>, m (the run's H)
    // Each point's own <ele>, m, in place of `height` when not empty (one per
    // point: a run through a height fit knows every point's GPS height).
    std::span<const double> heights = {};
};

// A GPX 1.1 document valid against the GPX 1.1 schema: <metadata> with the
// description, the time and the points' real bounds, one waypoint per point
// with <ele>, its name and the symbol "Waypoint", and the route through them
// named "<first> TO <last>". Coordinates with six decimals (about 0.1 m),
// the height with three (1 mm); lines joined by CR LF, no line break at the
// end, so that it is saved like the legacy document.
std::string ModernGpxDocument(const ConvertedPoints& run, const ModernGpxInfo& info);

}  // namespace wayfrel
