#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/plane_formats.h"
#include "geodesy/source_point.h"
#include "geodesy/transformation.h"
#include "run/generate_gpx.h"
#include "run/plane_run.h"

namespace wayfrel {

// The runs through a transformation in force (ConversionSettings::
// transformation) from GPS (its source, WGS-84 latitude and longitude) to a
// plane or local grid (its target) and back: the whole chain, the shift, the
// four parameters and H = h − ζ(x, y) on the way to the plane, h = H + ζ on
// the way to GPS (Transformer). Accuracy: the chain's (a round trip closes
// under a micrometre), printed to 1 mm or six decimals of a degree.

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

// The reverse run forwards through `t`: WGS-84 points (a point without a
// height takes `defaultHeight`) to the target's (local) grid, written in
// `format` as the plane run writes it (list "name,X,Y", CASS "name,,Y,X,H",
// CSV). Throws PlaneRunError naming the first point that cannot be converted.
struct PlaneRunThrough {
    std::string text;
    std::vector<std::string> warnings;
    std::vector<SystemPoint> points;  // the rows written, in order (for the GIS formats)
};
PlaneRunThrough ToPlaneThrough(std::span<const WgsPoint> points, const Transformation& t,
                               double defaultHeight, PlaneFormat format);

}  // namespace wayfrel
