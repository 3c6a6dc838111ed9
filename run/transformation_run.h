#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/plane_formats.h"
#include "geodesy/source_point.h"
#include "geodesy/transformation.h"
#include "run/generate_gpx.h"

namespace wayfrel {

// The Generate-GPX run through a transformation in force (ConversionSettings::
// transformation) from a plane or local grid (its target) to GPS (its source,
// WGS-84 latitude and longitude): the whole chain, the four parameters, the
// shift, h = H + ζ (Transformer); the way to the plane is run/way_back_run.
// Accuracy: the chain's (a round trip closes under a micrometre), printed to
// six decimals of a degree.

// Why a point cannot be written on a system that writes its zone number (the
// easting before the number outside 0…1 000 km) and the way out, after
// "第N行“name”：".
std::string ZoneEastingMessage(const ZoneEastingError& error);

// True when `t` can carry GPS points to a plane: its source is WGS-84
// geographic (or a system of the same ellipsoid and shift, geographic) and its
// target a plane system.
bool RunsFromGps(const Transformation& t);

// The Generate-GPX run backwards through `t`: each point of `listText` (a
// plane list name,X,Y[,H] or CASS name,,Y,X[,H] on the target's grid, the local
// grid with a four-parameter part; a point without H takes `defaultHeight`)
// to WGS-84; the output as GenerateGpx gives it (the same document, one
// waypoint and route point per point). `warnings`: the hull warnings
// (Chinese, naming the point) in list order. On failure the Chinese message
// naming the line.
struct GpsRunThrough {
    GenerateGpxOutput output;
    std::vector<double> heights;  // WGS-84 ellipsoidal heights, m, per point
    std::vector<std::string> warnings;
};
std::variant<GpsRunThrough, std::string> GenerateGpxThrough(std::string_view listText,
                                                            const Transformation& t,
                                                            double defaultHeight);
// The same for points that came read (a sheet's): x northing, y easting on
// the target's grid, a stop naming a point's row.
std::variant<GpsRunThrough, std::string> GenerateGpxThrough(std::span<const SourcePoint> points,
                                                            const Transformation& t,
                                                            double defaultHeight);

}  // namespace wayfrel
