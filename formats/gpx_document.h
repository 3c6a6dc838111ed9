#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wayfrel {

// The fixed first two lines of every document (declaration and start tag, then
// the metadata), without their line breaks.
extern const std::string_view kGpxHeader;
extern const std::string_view kGpxMetadata;

// Appends a coordinate as "0.000000": six decimals, correctly rounded from the
// double, "." as decimal point, "-" for negative values.
void AppendCoordinate(std::string& out, double degrees);

// Appends a longitude like AppendCoordinate, except that one reading
// "180.000000" is written "-180.000000": the same meridian, and GPX allows
// longitudes up to but not including 180.
void AppendLongitude(std::string& out, double degrees);

// Appends a point name as element text: "&", "<" and ">" become entities and
// characters XML cannot hold (controls, U+FFFE, U+FFFF) become U+FFFD, so the
// document stays well-formed; an apostrophe stays an apostrophe (plain XML
// text), so a primed point "K1'" keeps its name. `name` is UTF-8.
void AppendName(std::string& out, std::string_view name);

// Builds one document: the header and metadata lines, one waypoint line per
// point, the route name line, one route-point line per point and the closing
// tags, lines joined by CR LF, no line break at the end.
//
// The route points repeat the waypoints' coordinates and names, so Finish
// copies them from the waypoint lines instead of keeping a second block: the
// document is the only growing text, reserved up front.
class GpxDocumentBuilder {
  public:
    // `expectedPoints` and `nameBytes` only size the first reservation.
    GpxDocumentBuilder(std::size_t expectedPoints, std::size_t nameBytes);

    // `name` holds no CR or LF (it comes from one line of the list).
    void AddPoint(double latitude, double longitude, std::string_view name);

    // The finished document; the route is named "<first> TO <last>".
    std::string Finish(std::string_view firstName, std::string_view lastName) &&;

  private:
    std::string text_;
    std::size_t waypointsBegin_ = 0;
    std::size_t points_ = 0;
};

}  // namespace wayfrel
