/*
 * Writes a KML document from a converted run, borrowing the GPX writers' coordinate and name texts
 * so that both formats spell every number and name the same way. One route-name writer serves both
 * the document name and the line placemark. Point placemarks come first in list order, then the
 * line through them when the run has two points or more.
 */
#include "formats/kml_document.h"

#include <string_view>

#include "formats/gpx_document.h"

namespace wayfrel {
namespace {

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
    "<Document>\n";
constexpr std::string_view kTail = "</Document>\n</kml>\n";

// "lon,lat" as the GPX document writes the two numbers.
void AppendPosition(std::string& out, const RunPoint& point) {
    // Longitude comes first, as KML orders positions, and goes through the folding writer, so a
    // 180.000000 text becomes -180.000000.
    AppendLongitude(out, point.longitude);
    out += ',';
    AppendCoordinate(out, point.latitude);
}

void AppendRouteName(std::string& out, const ConvertedPoints& run) {
    out += "<name>";
    AppendName(out, run.firstName);
    out += " TO ";
    AppendName(out, run.lastName);
    out += "</name>\n";
}

}  // namespace

std::string KmlDocument(const ConvertedPoints& run) {
    std::string out;
    // A placemark line and its place in the line string, names included.
    out.reserve(kHead.size() + kTail.size() + 256 + run.points.size() * 140 +
                run.cleanedList.size());
    out += kHead;
    AppendRouteName(out, run);
    for (const RunPoint& point : run.points) {
        out += "<Placemark><name>";
        AppendName(out, run.name(point));
        out += "</name><Point><coordinates>";
        AppendPosition(out, point);
        out += "</coordinates></Point></Placemark>\n";
    }
    // A LineString needs two positions, so a run of one point writes only its point placemark.
    if (run.points.size() >= 2) {
        out += "<Placemark>";
        AppendRouteName(out, run);
        out += "<LineString><tessellate>1</tessellate><coordinates>";
        // Positions are separated by single spaces, with none before the first or after the last.
        bool first = true;
        for (const RunPoint& point : run.points) {
            if (!first) {
                out += ' ';
            }
            first = false;
            AppendPosition(out, point);
        }
        out += "</coordinates></LineString></Placemark>\n";
    }
    out += kTail;
    return out;
}

}  // namespace wayfrel
