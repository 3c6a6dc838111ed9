#pragma once

#include <vector>

#include "formats/converted_points.h"

namespace wayfrel {

// Each point's own height: ConvertedPoints::ownHeights when the points came
// read, else the number in the fourth field of its line of the
// cleaned list ("name,X,Y,H"), else `fallback` (the run's H) for a point
// without one or whose fourth field is no number. One pass over the list, for
// the writers that carry a height (present-day GPX, the GIS formats); exact
// (the number as typed, read as a double).
std::vector<double> OwnHeights(const ConvertedPoints& points, double fallback);

}  // namespace wayfrel
