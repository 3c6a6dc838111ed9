#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/plane_formats.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/wgs84_to_plane.h"
#include "geodesy/wgs84_to_plane_converter.h"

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
};

// A converted point as kept for the formats written from points rather than
// text: its name and plane coordinates (m).
struct PlanePoint {
    std::string name;
    PlaneCoordinates plane;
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
// to 1 mm: the rows are computed by the fused Wgs84ToPlaneConverter, whose
// millimetre texts are exactly Wgs84ToPlane's. Throws PlaneRunError for the
// first point that cannot be converted.
PlaneRunOutput RunToPlane(std::span<const WgsPoint> points, const Ellipsoid& local,
                          const ReverseParameters& parameters, double defaultHeight,
                          PlaneFormat format);

// The reverse run point by point, for input that is read as it comes: the
// conversion is prepared once, each Add converts one point and appends its row,
// and the text grows in pieces of about 1 MiB (no copy of the whole text is
// ever made, nor a list of the points kept). The bytes are those RunToPlane
// writes for the same points.
class PlaneRunWriter {
  public:
    // Throws PlaneRunError (index 0) when the meridian cannot be used.
    PlaneRunWriter(const Ellipsoid& local, const ReverseParameters& parameters,
                   double defaultHeight, PlaneFormat format);
    ~PlaneRunWriter();
    PlaneRunWriter(const PlaneRunWriter&) = delete;
    PlaneRunWriter& operator=(const PlaneRunWriter&) = delete;

    // Converts one point and writes its row. Throws PlaneRunError naming the
    // point (its index: the number of points added before it); nothing is
    // written then.
    void Add(std::string_view name, double latitude, double longitude,
             std::optional<double> height);

    // Keep every converted point (off by default: a large file's points are
    // not held beside its text). Kept points go to formats that write more
    // than millimetres, so they take Wgs84ToPlane itself, to the last bit.
    void KeepPoints(bool keep) { keepPoints_ = keep; }
    const std::vector<PlanePoint>& points() const { return points_; }

    std::size_t pointCount() const { return count_; }
    // Central meridians in order of first use, decimal degrees.
    const std::vector<double>& meridians() const { return meridians_; }
    // The text so far, in order: the pieces a writer takes one after the other.
    std::vector<std::string_view> pieces() const;
    std::size_t size() const;
    // The whole text in one string (the pieces are released).
    std::string TakeText();

  private:
    std::unique_ptr<Wgs84ToPlaneConverter> projection_;
    double defaultHeight_;
    PlaneFormat format_;
    // The text in pieces of kPieceBytes or more, left unset until written.
    struct Piece {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;  // bytes written
        std::size_t capacity = 0;
    };
    void StartPiece(std::size_t capacity);
    std::vector<Piece> pieces_;
    std::size_t count_ = 0;
    std::vector<double> meridians_;
    double lastMeridian_ = 0.0;
    bool keepPoints_ = false;
    std::vector<PlanePoint> points_;
};

}  // namespace wayfrel
