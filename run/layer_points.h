#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/gdal_points.h"
#include "geodesy/coordinate_system.h"
#include "run/conversion_settings.h"
#include "run/way_back_run.h"

namespace wayfrel {

// The one system the main window's plane points stand on under `settings`: a
// saved system, a transformation's target (not with a local model: its grid
// is no system), WGS-84, or the built-in datum on Lo with the shift in force
// (as the way back uses them); or the Chinese message saying why there is
// none (the meridian taken per point's zone, a bad Lo or shift).
std::variant<CoordinateSystem, std::string> PlaneSystemInForce(const ConversionSettings& settings);

// The points of a GIS layer that carries no system, read as they are
// (ReadGisPoints with asGiven: north or latitude in `latitude`), taken as
// points of `system` and moved to WGS-84 by the run transform makes
// (RunSystemTransformation, with its plane checks; accuracy: its chain's); a
// point without a height is moved at `assumedHeight` and keeps none. A point
// the system cannot take (degrees out of range, X and Y swapped, another
// zone) stops it: the Chinese message names the file `shown` and the point
// (and the system as `systemName`: "--from", "所选坐标系").
std::variant<std::vector<WgsPoint>, std::string> LayerPointsOnSystem(
    const std::vector<GisInputPoint>& points, const CoordinateSystem& system, double assumedHeight,
    std::string_view shown, std::string_view systemName);

}  // namespace wayfrel
