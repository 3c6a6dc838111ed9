#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "geodesy/ellipsoid.h"
#include "geodesy/wgs84_to_plane.h"
#include "gpx/plane_formats.h"

namespace wayfrel {

// One WGS-84 point on its way back to the plane: decimal degrees, the
// ellipsoidal height (m) when the source gives one.
struct WgsPoint {
    std::string name;  // UTF-8
    double latitude = 0.0;
    double longitude = 0.0;
    std::optional<double> height;
};

// A finished reverse run: the file text in the chosen format and the central
// meridians (decimal degrees) the points were projected on, in order of first use.
struct PlaneRunOutput {
    std::string text;
    std::size_t pointCount = 0;
    std::vector<double> meridians;
    // Every point's plane coordinates, in order (for the GDAL-backed formats).
    std::vector<PlaneCoordinates> coordinates;
};

// A point that could not be converted: its 0-based index and a Chinese
// message naming it.
class PlaneRunError : public std::runtime_error {
  public:
    PlaneRunError(std::size_t index, const std::string& message)
        : std::runtime_error(message), index_(index) {}
    std::size_t index() const { return index_; }

  private:
    std::size_t index_;
};

// The reverse run: every point through Wgs84ToPlane on `local` with
// `parameters` (heights: the point's own, else `defaultHeight`), written in
// `format`. The height written is the local ellipsoidal height. Accuracy: that
// of Wgs84ToPlane (well under a micrometre beyond the shift model), printed
// to 1 mm. Throws PlaneRunError for the first point that cannot be converted.
PlaneRunOutput RunToPlane(std::span<const WgsPoint> points, const Ellipsoid& local,
                          const ReverseParameters& parameters, double defaultHeight,
                          PlaneFormat format);

}  // namespace wayfrel
