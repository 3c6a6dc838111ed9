/*
 * Writes a GPX 1.1 document from a converted run and the caller's creator, description, time and
 * heights. The metadata holds the route name, the description, the time and, for a run with
 * points, the bounding box; then come one wpt per point and a route with one rtept per point. Each
 * point is written from the run each time rather than copied, so the same point writer gives both
 * blocks their coordinates, height and escaped name. Lines end in CR LF and the last has no break.
 */
#include "formats/modern_gpx.h"

#include <algorithm>

#include "formats/fixed6.h"
#include "formats/gpx_document.h"

namespace wayfrel {
namespace {

// Metres to 1 mm, as the plane lists print them.
void AppendHeight(std::string& out, double metres) {
    // WriteFixed3 writes three decimals into a stack buffer sized by kFixed3Room, and only the
    // written part is appended.
    char text[kFixed3Room];
    out.append(text, WriteFixed3(text, metres));
}

// One <wpt> or <rtept>: "<tag lat=… lon=…><ele>…</ele><name>…</name><sym>Waypoint</sym></tag>".
void AppendPoint(std::string& out, std::string_view tag, const RunPoint& point,
                 std::string_view name, double height) {
    // One writer serves both tags, so a waypoint and its route point differ only in the tag name.
    out += '<';
    out += tag;
    out += " lat=\"";
    AppendCoordinate(out, point.latitude);
    out += "\" lon=\"";
    AppendLongitude(out, point.longitude);
    out += "\"><ele>";
    AppendHeight(out, height);
    out += "</ele><name>";
    AppendName(out, name);
    out += "</name><sym>Waypoint</sym></";
    out += tag;
    out += ">\r\n";
}

}  // namespace

std::string ModernGpxDocument(const ConvertedPoints& run, const ModernGpxInfo& info) {
    std::string out;
    out.reserve(run.points.size() * 2 * 160 + run.cleanedList.size() * 2 + 1024);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    out += "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"";
    // The creator, the description and the time go through the name escaper as well, so any "&",
    // "<" or ">" in them becomes an entity.
    AppendName(out, info.creator);
    out +=
        "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
        "http://www.topografix.com/GPX/1/1/gpx.xsd\">\r\n";
    out += "<metadata><name>";
    AppendName(out, run.firstName);
    out += " TO ";
    AppendName(out, run.lastName);
    out += "</name><desc>";
    AppendName(out, info.description);
    out += "</desc><time>";
    AppendName(out, info.time);
    out += "</time>";
    // An empty run writes no bounds element, since there is nothing to bound.
    if (!run.points.empty()) {
        // The extremes start from the first point so the loop needs no sentinels; longitudes are
        // compared as the doubles stand.
        double minLat = run.points.front().latitude, maxLat = minLat;
        double minLon = run.points.front().longitude, maxLon = minLon;
        for (const RunPoint& point : run.points) {
            minLat = std::min(minLat, point.latitude);
            maxLat = std::max(maxLat, point.latitude);
            minLon = std::min(minLon, point.longitude);
            maxLon = std::max(maxLon, point.longitude);
        }
        out += "<bounds minlat=\"";
        AppendCoordinate(out, minLat);
        out += "\" minlon=\"";
        AppendLongitude(out, minLon);
        out += "\" maxlat=\"";
        AppendCoordinate(out, maxLat);
        out += "\" maxlon=\"";
        // 180 is a valid bound (the schema's maximum is inclusive).
        AppendCoordinate(out, maxLon);
        out += "\"/>";
    }
    out += "</metadata>\r\n";
    // An index past the end of the heights span falls back to the single height, so an empty span
    // gives every point `height`.
    const auto heightOf = [&](std::size_t i) {
        return i < info.heights.size() ? info.heights[i] : info.height;
    };
    for (std::size_t i = 0; i < run.points.size(); ++i) {
        const RunPoint& point = run.points[i];
        AppendPoint(out, "wpt", point, run.name(point), heightOf(i));
    }
    out += "<rte><name>";
    AppendName(out, run.firstName);
    out += " TO ";
    AppendName(out, run.lastName);
    out += "</name>\r\n";
    for (std::size_t i = 0; i < run.points.size(); ++i) {
        const RunPoint& point = run.points[i];
        AppendPoint(out, "rtept", point, run.name(point), heightOf(i));
    }
    out += "</rte>\r\n</gpx>";
    return out;
}

}  // namespace wayfrel
