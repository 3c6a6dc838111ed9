#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <functional>
#include <memory>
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
// Throws GpxReadError for XML that is not well-formed (a byte sequence that is
// not UTF-8 in a UTF-8 document is named as such), a document that declares
// entities in a DTD (refused at once: GPX needs none, and their expansion has
// no bound), an encoding other than UTF-8, UTF-16, ISO-8859-1 or US-ASCII, a
// root element other than gpx, or a point whose lat, lon or ele is missing or
// not a number, or whose latitude lies outside −90..90 or longitude outside
// −180..180. A file without points gives an empty list.
//
// Built on expat. Memory: the points returned plus a parse buffer of about
// the longest single tag or text run (nothing is expanded).
std::vector<GpxPoint> ReadGpx(const QByteArray& document);

// How many points of each kind a document held, and how many route points
// were left out because they repeat a waypoint (WithoutRepeatedRoutePoints).
struct GpxCounts {
    std::size_t waypoints = 0;
    std::size_t routePoints = 0;
    std::size_t trackPoints = 0;
    std::size_t repeatedRoutePoints = 0;
};

// Thrown by GpxPointStream when the document's order keeps a point from being
// settled when it is read: a waypoint after a route point that was already
// handed over (it might repeat it), or a track's name after its unnamed
// points. GPX's schema orders wpt before rte and a track's name before its
// segments, so only files outside the schema meet this; read them whole
// (ReadGpx, WithoutRepeatedRoutePoints).
class GpxOrderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// ReadGpx and WithoutRepeatedRoutePoints piece by piece: the document's bytes
// go in by Feed, in as many pieces as convenient, and each point is handed to
// `handler` as soon as it is complete, with the name and order those two give
// it (route points that repeat an earlier waypoint are dropped). Feed and
// Finish throw GpxReadError as ReadGpx does (no further point is handed over
// after one), GpxOrderError as above, and whatever `handler` throws.
//
// Memory, independent of the number of points: a parse buffer of about the
// longest single tag or text run, the current point, and 2 MiB of the waypoint
// register (8 bytes a waypoint, kept to recognise repeating route points; the
// rest in a temporary file). A route that does not follow the waypoints' order
// adds a table of 16 bytes a waypoint.
class GpxPointStream {
  public:
    using Handler = std::function<void(const GpxPoint&)>;
    explicit GpxPointStream(Handler handler);
    ~GpxPointStream();
    GpxPointStream(const GpxPointStream&) = delete;
    GpxPointStream& operator=(const GpxPointStream&) = delete;

    void Feed(const char* data, std::size_t size);
    // The same without a copy: Buffer gives room for `size` bytes, which the
    // caller fills and hands over with FeedBuffer (up to `size` of them).
    char* Buffer(std::size_t size);
    void FeedBuffer(std::size_t size);
    // The end of the document: throws for one that is not complete.
    void Finish();
    const GpxCounts& counts() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The qualified name of the text's first element, when the text starts as an
// XML document does (a prolog, comments, then that element); none for text
// that is not XML there, and for text that ends before its first element
// (then `endsEarly`, when given, is set: more of the file may tell).
std::optional<std::string> FirstElementName(QByteArrayView text, bool* endsEarly = nullptr);

// True when the text's first element is <gpx> (any namespace): how the
// commands tell a GPX file from a point list.
bool LooksLikeGpx(QByteArrayView text);

// The points without the route points that repeat a waypoint (same name,
// latitude and longitude), as in the files Wayfrel itself writes: one route
// through all waypoints.
std::vector<GpxPoint> WithoutRepeatedRoutePoints(std::vector<GpxPoint> points);

}  // namespace wayfrel
