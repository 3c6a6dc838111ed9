#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "run/generate_gpx.h"

namespace wayfrel {

// A point of the preview in metres on a flat picture: east to the right, north
// up. Plane input is drawn as typed (east = Y, north = X, the grid of the
// Gauss-Krüger zone); WGS-84 input is projected onto the plane tangent to the
// ellipsoid at the median point (east, north of the local east-north-up
// frame): lengths are true to 1e-5 relative within 50 km of that point.
struct PlanePosition {
    double east = 0.0;
    double north = 0.0;
};

// A point stands far from the rest when its distance to the median point
// (median east, median north) exceeds kFarFactor times the median of all
// points' distances to it, and at least kFarFloorMetres. A single wrong digit
// moves a point by 10^k metres and so stands out; a straight or evenly spread
// line never reaches 5 times (its farthest points are at about twice the
// median distance). The rule needs no parameters and takes linear time.
inline constexpr double kFarFactor = 5.0;
inline constexpr double kFarFloorMetres = 10.0;

// The 0-based indices, in list order, of the points that stand far from the
// rest; none for fewer than three points.
std::vector<std::size_t> FarPoints(const std::vector<PlanePosition>& positions);

// The points of one finished run, ready to draw: positions in metres, the far
// points, and the run itself for names, line numbers and coordinates.
class PreviewData {
  public:
    explicit PreviewData(std::shared_ptr<const GenerateGpxOutput> run);

    std::size_t size() const { return positions_.size(); }
    const std::vector<PlanePosition>& positions() const { return positions_; }
    const std::vector<std::size_t>& farPoints() const { return far_; }
    bool isFar(std::size_t index) const { return isFar_[index]; }
    bool isPlane() const { return run_->system != Datum::kWgs84; }

    const GenerateGpxOutput& run() const { return *run_; }
    const RunPoint& point(std::size_t index) const { return run_->points[index]; }
    std::string_view name(std::size_t index) const { return run_->name(run_->points[index]); }
    // The point's line in the point list box after the run (1-based).
    std::size_t line(std::size_t index) const { return run_->firstPointLine + index; }

  private:
    std::shared_ptr<const GenerateGpxOutput> run_;
    std::vector<PlanePosition> positions_;
    std::vector<std::size_t> far_;
    std::vector<bool> isFar_;
};

}  // namespace wayfrel
