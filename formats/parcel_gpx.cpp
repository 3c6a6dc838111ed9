/*
 * Builds a GPX 1.1 document as one string from parcel rings. ParcelGpx writes the prologue and the
 * gpx element, then a waypoint for every corner of every ring, then one route per ring that has
 * corners. Point writes one waypoint or route-point element with its coordinates and name.
 * RingName picks a route's name. The rings are walked twice so that every waypoint comes before
 * any route.
 */
#include "parcel_gpx.h"

#include "formats/gpx_document.h"

namespace wayfrel {
namespace {

void Point(std::string& out, const char* element, const ParcelGpxCorner& c,
           const std::string& name) {
    out += "<";
    out += element;
    out += " lat=\"";
    AppendCoordinate(out, c.latitude);
    out += "\" lon=\"";
    AppendLongitude(out, c.longitude);
    out += "\"><name>";
    AppendName(out, name);
    out += "</name></";
    out += element;
    out += ">\r\n";
}

std::string RingName(const ParcelGpxRing& ring) {
    // The outer ring keeps the bare parcel id and any other ring gets its number appended: parcel
    // "D01" with number 2 gives "D01-2".
    return ring.number == 1 ? ring.parcel : ring.parcel + "-" + std::to_string(ring.number);
}

}  // namespace

std::string ParcelGpx(const std::vector<ParcelGpxRing>& rings) {
    std::string out =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<gpx version=\"1.1\" creator=\"Wayfrel\" xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n";
    for (const ParcelGpxRing& ring : rings) {
        for (const ParcelGpxCorner& c : ring.corners) {
            // A corner's waypoint is named after its parcel and its own name: parcel "D01" and
            // corner "J3" give "D01-J3".
            Point(out, "wpt", c, ring.parcel + "-" + c.name);
        }
    }
    for (const ParcelGpxRing& ring : rings) {
        // An empty ring gets no route element at all, since it has no first corner to close back
        // to.
        if (ring.corners.empty()) {
            continue;
        }
        out += "<rte><name>";
        AppendName(out, RingName(ring));
        out += "</name>\r\n";
        for (const ParcelGpxCorner& c : ring.corners) {
            Point(out, "rtept", c, ring.parcel + "-" + c.name);
        }
        // Rings hold no closing corner, so the first corner is written again to bring the route
        // back to its start.
        Point(out, "rtept", ring.corners.front(), ring.parcel + "-" + ring.corners.front().name);
        out += "</rte>\r\n";
    }
    out += "</gpx>\r\n";
    return out;
}

}  // namespace wayfrel
