/*
 * Computes a parcel's area in two ways. One is the shoelace area of its Gauss-Krüger ring on the
 * plane. The other maps densified corners back to latitude and longitude through the given
 * projection and sums signed trapezoids over the e² to e⁸ series. RingEllipsoidalArea calls
 * TrapezoidArea once per densified side, and both ring functions return 0 for fewer than three
 * corners.
 */
#include "parcel_area.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace wayfrel {
namespace {

// In plane metres. A 25 m side becomes ceil(2.5) = 3 pieces.
constexpr double kLongestPiece = 10.0;  // m

}  // namespace

double RingPlaneArea(std::span<const PlaneCorner> ring) {
    if (ring.size() < 3) {
        return 0.0;
    }
    const PlaneCorner origin = ring.front();
    double twice = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const PlaneCorner& p = ring[i];
        // The modulo closes the ring. A repeated closing corner makes a zero-length last side
        // whose cross product is 0.
        const PlaneCorner& q = ring[(i + 1) % ring.size()];
        const double px = p.x - origin.x, py = p.y - origin.y;
        const double qx = q.x - origin.x, qy = q.y - origin.y;
        // Twice the signed area of the triangle (origin, p, q). The signs cancel the parts outside
        // the ring.
        twice += px * qy - qx * py;
    }
    return std::abs(twice) / 2.0;
}

double TrapezoidArea(double b1, double b2, double dl, double a, double inverseFlattening) {
    // f = 1/inverseFlattening, so inverseFlattening must not be 0.
    const double f = 1.0 / inverseFlattening;
    const double e2 = f * (2.0 - f);
    const double e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2;
    const double b = a * (1.0 - f);
    const double kA =
        1.0 + 3.0 / 6.0 * e2 + 30.0 / 80.0 * e4 + 35.0 / 112.0 * e6 + 630.0 / 2304.0 * e8;
    const double kB = 1.0 / 6.0 * e2 + 15.0 / 80.0 * e4 + 21.0 / 112.0 * e6 + 420.0 / 2304.0 * e8;
    const double kC = 3.0 / 80.0 * e4 + 7.0 / 112.0 * e6 + 180.0 / 2304.0 * e8;
    const double kD = 1.0 / 112.0 * e6 + 45.0 / 2304.0 * e8;
    const double kE = 5.0 / 2304.0 * e8;
    const double db = b2 - b1, bm = (b1 + b2) / 2.0;
    // The terms alternate in sign and grow in odd multiples of ΔB/2 and Bm, matching kA to kE.
    const double series = kA * std::sin(db / 2.0) * std::cos(bm) -
                          kB * std::sin(3.0 * db / 2.0) * std::cos(3.0 * bm) +
                          kC * std::sin(5.0 * db / 2.0) * std::cos(5.0 * bm) -
                          kD * std::sin(7.0 * db / 2.0) * std::cos(7.0 * bm) +
                          kE * std::sin(9.0 * db / 2.0) * std::cos(9.0 * bm);
    return 2.0 * b * b * dl * series;
}

double RingEllipsoidalArea(std::span<const PlaneCorner> ring, const SystemProjection& projection) {
    if (ring.size() < 3) {
        return 0.0;
    }
    constexpr double kRadian = std::numbers::pi / 180.0;
    // Each side split into pieces of at most kLongestPiece on the plane: the
    // series takes a piece as a line of constant azimuth, the plane's straight
    // side is (nearly) a geodesic.
    std::vector<GeodeticPoint> corners;
    corners.reserve(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const PlaneCorner& p = ring[i];
        const PlaneCorner& q = ring[(i + 1) % ring.size()];
        const double length = std::hypot(q.x - p.x, q.y - p.y);
        // At least one piece, so a zero-length side still keeps its start corner. A 25 m side
        // yields t = 0, 1/3 and 2/3, and the end corner arrives as the next side's start.
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / kLongestPiece)));
        for (int k = 0; k < pieces; ++k) {
            const double t = static_cast<double>(k) / pieces;
            corners.push_back(
                projection.ToGeodetic({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), 0.0}));
        }
    }
    // For a closed ring the longitude steps sum to zero, so the reference parallel's own term
    // cancels from the sum. The lowest corner latitude keeps every ΔB non-negative.
    double reference = corners.front().latitude;
    for (const GeodeticPoint& p : corners) {
        reference = std::min(reference, p.latitude);
    }
    const SystemEllipsoid ellipsoid = EllipsoidOf(projection.system());
    const double b0 = reference * kRadian;
    double area = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const GeodeticPoint& p = corners[i];
        const GeodeticPoint& q = corners[(i + 1) % corners.size()];
        // The side's trapezoid is taken at the mean latitude of its two ends.
        const double mean = (p.latitude + q.latitude) / 2.0 * kRadian;
        const double dl = (q.longitude - p.longitude) * kRadian;
        area += TrapezoidArea(b0, mean, dl, ellipsoid.a, ellipsoid.inverseFlattening);
    }
    // The sign follows the ring's direction, so the absolute value makes clockwise and
    // counter-clockwise rings agree.
    return std::abs(area);
}

}  // namespace wayfrel
