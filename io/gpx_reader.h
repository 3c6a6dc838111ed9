#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace wayfrel {

enum class GpxPointKind { kWaypoint, kRoutePoint, kTrackPoint };

// One point of a GPX file: WGS-84 latitude and longitude in decimal degrees as
// written (no rounding), the elevation in metres when the point has one.
struct GpxPoint {
    std::string name;  // UTF-8, never empty
    double latitude = 0.0;
    double longitude = 0.0;
    std::optional<double> elevation;
    GpxPointKind kind = GpxPointKind::kWaypoint;
};

// A file that is not a readable GPX document. what() is a Chinese message
// naming the line, in UTF-8.
class GpxReadError : public std::runtime_error {
  public:
    GpxReadError(const std::string& message, long long line)
        : std::runtime_error(message), line_(line) {}
    long long line() const { return line_; }

  private:
    long long line_;
};

// Reads the waypoints (wpt), route points (rte/rtept) and track points
// (trk/trkseg/trkpt) of a GPX 1.0 or 1.1 document, in document order, with
// their name and ele where present. Elements of other namespaces (extensions)
// are passed over. Names are trimmed of surrounding white space; a point
// without a name gets one from its place:
// - waypoints and route points: "P1", "P2", … counted over the unnamed
//   waypoints and route points of the file together;
// - track points: "<track name>-k", k the point's position in its track
//   (1-based, across its segments); an unnamed track is "T1", "T2", … by its
//   position among the file's tracks.
// Throws GpxReadError for XML that is not well-formed, a root element other
// than gpx, or a point whose lat, lon or ele is missing or not a number, or
// whose latitude lies outside −90..90 or longitude outside −180..180. A file
// without points gives an empty list.
std::vector<GpxPoint> ReadGpx(const QByteArray& document);

// True when the text's first element is <gpx> (any namespace): how the
// commands tell a GPX file from a point list.
bool LooksLikeGpx(QByteArrayView text);

// The points without the route points that repeat a waypoint (same name,
// latitude and longitude), as in the files Wayfrel itself writes: one route
// through all waypoints.
std::vector<GpxPoint> WithoutRepeatedRoutePoints(std::vector<GpxPoint> points);

}  // namespace wayfrel
