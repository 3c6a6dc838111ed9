/*
 * Turns a run's points into flat positions in metres for drawing and marks the points that lie far
 * from the rest. Plane runs are used as typed, with Y to the east and X to the north. WGS-84 runs
 * are converted to earth-centred coordinates and rotated into the east-north plane at the median
 * latitude and longitude. FarPoints then measures each position's distance to the median east and
 * north, and the constructor keeps both the ordered index list and a flag per point.
 */
#include "run/preview_data.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geodesy/datum_table.h"

namespace wayfrel {
namespace {

// Takes the vector by value because nth_element reorders it. For an even count it returns the
// upper middle value, not a mean, so {1,2,3,4} gives 3; it needs at least one value.
double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// WGS-84 earth-centred coordinates of a point on the ellipsoid (height 0), m.
struct Ecef {
    double x, y, z;
};

Ecef ToEcef(double latitudeDeg, double longitudeDeg) {
    // These statics are computed once, on the first call.
    static const double a = DatumInfoOf(Datum::kWgs84).ellipsoid().a;
    static const double f = 1.0 / DatumInfoOf(Datum::kWgs84).inverseFlattening;
    static const double e2 = f * (2.0 - f);
    const double phi = latitudeDeg * std::numbers::pi / 180.0;
    const double lambda = longitudeDeg * std::numbers::pi / 180.0;
    // n is the prime vertical radius of curvature at this latitude.
    const double n = a / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
    return {n * std::cos(phi) * std::cos(lambda), n * std::cos(phi) * std::sin(lambda),
            n * (1.0 - e2) * std::sin(phi)};
}

// East and north in the tangent plane at the median latitude and longitude.
std::vector<PlanePosition> LocalEastNorth(const std::vector<RunPoint>& points) {
    std::vector<double> latitudes, longitudes;
    latitudes.reserve(points.size());
    longitudes.reserve(points.size());
    for (const RunPoint& point : points) {
        latitudes.push_back(point.latitude);
        longitudes.push_back(point.longitude);
    }
    const double lat0 = Median(std::move(latitudes));
    const double lon0 = Median(std::move(longitudes));
    // The origin is the ellipsoid point at the median coordinates, so a point sitting there maps
    // to (0, 0).
    const Ecef origin = ToEcef(lat0, lon0);
    const double phi = lat0 * std::numbers::pi / 180.0;
    const double lambda = lon0 * std::numbers::pi / 180.0;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);

    std::vector<PlanePosition> positions;
    positions.reserve(points.size());
    for (const RunPoint& point : points) {
        const Ecef p = ToEcef(point.latitude, point.longitude);
        const double dx = p.x - origin.x, dy = p.y - origin.y, dz = p.z - origin.z;
        // The ECEF difference is rotated into the local frame: east is the first row of the
        // rotation and north the second, and the up part is dropped. Distances are therefore
        // chords in the tangent plane, not arcs.
        positions.push_back({-sinLambda * dx + cosLambda * dy,
                             -sinPhi * cosLambda * dx - sinPhi * sinLambda * dy + cosPhi * dz});
    }
    return positions;
}

}  // namespace

std::vector<std::size_t> FarPoints(const std::vector<PlanePosition>& positions) {
    // With fewer than three points nothing is flagged.
    if (positions.size() < 3) {
        return {};
    }
    std::vector<double> easts, norths;
    easts.reserve(positions.size());
    norths.reserve(positions.size());
    for (const PlanePosition& p : positions) {
        easts.push_back(p.east);
        norths.push_back(p.north);
    }
    const double east0 = Median(std::move(easts));
    const double north0 = Median(std::move(norths));
    std::vector<double> distances;
    distances.reserve(positions.size());
    for (const PlanePosition& p : positions) {
        distances.push_back(std::hypot(p.east - east0, p.north - north0));
    }
    // For nine points at (5,5) with one moved to (5,25), the median point is (5,5) and the
    // distances are eight zeros and 20. The median distance is 0, so the limit is the 10 m floor,
    // and 20 > 10 flags the point; a point only 1 m away stays under the floor.
    const double limit = std::max(kFarFactor * Median(distances), kFarFloorMetres);
    std::vector<std::size_t> far;
    for (std::size_t i = 0; i < distances.size(); ++i) {
        // The comparison is strict, so a point exactly at the limit is not far.
        if (distances[i] > limit) {
            far.push_back(i);
        }
    }
    return far;
}

PreviewData::PreviewData(std::shared_ptr<const GenerateGpxOutput> run) : run_(std::move(run)) {
    // Plane points keep their grid numbers, Y as east and X as north.
    if (isPlane()) {
        positions_.reserve(run_->points.size());
        for (const RunPoint& point : run_->points) {
            positions_.push_back({point.y, point.x});
        }
    } else if (!run_->points.empty()) {
        positions_ = LocalEastNorth(run_->points);
    }
    far_ = FarPoints(positions_);
    // isFar_ gives a constant-time check per point alongside the ordered far_ list.
    isFar_.assign(positions_.size(), false);
    for (const std::size_t i : far_) {
        isFar_[i] = true;
    }
}

}  // namespace wayfrel
