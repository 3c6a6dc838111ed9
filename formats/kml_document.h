#pragma once

#include <string>

#include "formats/converted_points.h"

namespace wayfrel {

// The points of a finished run as a KML 2.2 document (UTF-8, no byte-order
// mark, lines ended by LF): a Document named like the GPX route ("<first> TO
// <last>"), one Placemark per point in list order with its name and its
// coordinates "lon,lat", and one Placemark with a LineString through all points
// in list order, named like the route. A run of one point has no line: a
// LineString needs two positions.
//
// Coordinates and names are exactly the GPX document's texts: six decimals
// from the same doubles (longitude 180 written -180), names escaped as there
// (apostrophes kept). Time and memory grow linearly.
std::string KmlDocument(const ConvertedPoints& run);

}  // namespace wayfrel
