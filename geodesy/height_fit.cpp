/*
 * Fits the height anomaly (ellipsoidal minus local height) at common points as a constant, plane
 * or quadratic surface over the local grid, and evaluates it. SolveHeightFit centres the used
 * points on their centroid, takes offsets in km and divides them by their RMS spread. It then
 * solves the least squares with a thin SVD and divides the coefficients back, so HeightAnomaly
 * evaluates in plain km about the centroid. The solution also stores the used points' convex hull,
 * residuals, redundancy numbers and, for a positive a-priori σ, data-snooping verdicts. The hull
 * functions use that stored hull to flag extrapolation.
 */
#include "height_fit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "checked_math.h"

namespace wayfrel {
namespace {

// The terms of the surface at (u, v), in the order of the coefficients.
std::array<double, 6> Terms(double u, double v) {
    // The order fixes the coefficient order and the degree table in SolveHeightFit (0, 1, 1, 2, 2,
    // 2). A kind with fewer terms uses a prefix of this array.
    return {1.0, u, v, u * u, u * v, v * v};
}

// Twice the signed area of the triangle o, a, b, with east as the first axis. It is positive for a
// counter-clockwise turn: o=(0,0), a 1 m east, b 1 m north gives 1·1 − 0·0 = 1.
double Cross(PlanePoint o, PlanePoint a, PlanePoint b) {
    return (a.east - o.east) * (b.north - o.north) - (a.north - o.north) * (b.east - o.east);
}

// Andrew's monotone chain on (east, north); collinear vertices dropped.
std::vector<PlanePoint> ConvexHull(std::vector<PlanePoint> p) {
    // The chains need points in lexicographic (east, north) order.
    std::sort(p.begin(), p.end(), [](PlanePoint a, PlanePoint b) {
        return a.east < b.east || (a.east == b.east && a.north < b.north);
    });
    // Exact duplicates are removed so that one or two distinct points come back unchanged below.
    // This gives the one- or two-vertex hulls the header allows.
    p.erase(std::unique(
                p.begin(), p.end(),
                [](PlanePoint a, PlanePoint b) { return a.east == b.east && a.north == b.north; }),
            p.end());
    if (p.size() < 3) {
        return p;
    }
    // Each point is pushed at most once per chain, so 2n slots cannot overflow.
    std::vector<PlanePoint> hull(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // `<= 0` pops both clockwise and collinear turns. Three collinear points therefore end as
        // a two-vertex hull of their ends.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0) {
            --k;
        }
        hull[k++] = p[i];
    }
    // `t = k + 1` stops the upper chain from popping back into the finished lower chain, whose
    // last vertex is the upper chain's start.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0.0) {
            --k;
        }
        hull[k++] = p[i - 1];
    }
    // The upper chain ends by pushing the first point again, so the last entry is dropped.
    hull.resize(k - 1);
    return hull;
}

// The function projects p on the line a→b and clamps the parameter to [0, 1], so the nearest point
// stays on the segment. With a == b, t stays 0 and the result is the distance to a. Example:
// a=(n0,e0), b=(n0,e1000), p=(n200,e1500) gives t = 1.5 → 1, so the distance is hypot(200, 500) ≈
// 538.5 m.
double SegmentDistance(PlanePoint p, PlanePoint a, PlanePoint b) {
    const double dn = b.north - a.north;
    const double de = b.east - a.east;
    const double length2 = dn * dn + de * de;
    double t = 0.0;
    if (length2 > 0.0) {
        t = std::clamp(((p.north - a.north) * dn + (p.east - a.east) * de) / length2, 0.0, 1.0);
    }
    return std::hypot(p.north - (a.north + t * dn), p.east - (a.east + t * de));
}

}  // namespace

std::size_t HeightFitTerms(HeightFitKind kind) {
    switch (kind) {
        case HeightFitKind::kConstant:
            return 1;
        case HeightFitKind::kPlane:
            return 3;
        case HeightFitKind::kQuadratic:
            return 6;
    }
    // This is reached only for a value outside the three enumerators.
    return 1;
}

double HeightAnomaly(const HeightFit& fit, PlanePoint at) {
    // The stored coefficients are already divided by the spread, so only the centroid and km
    // scaling are applied here.
    const double u = (checked::Finite(at.north) - fit.centroid.north) / 1000.0;
    const double v = (checked::Finite(at.east) - fit.centroid.east) / 1000.0;
    const std::array<double, 6> t = Terms(u, v);
    double zeta = 0.0;
    for (std::size_t i = 0; i < HeightFitTerms(fit.kind); ++i) {
        zeta += fit.coefficients[i] * t[i];
    }
    return checked::Finite(zeta);
}

double LocalHeight(const HeightFit& fit, PlanePoint at, double ellipsoidal) {
    return checked::Finite(checked::Finite(ellipsoidal) - HeightAnomaly(fit, at));
}

double EllipsoidalHeight(const HeightFit& fit, PlanePoint at, double local) {
    return checked::Finite(checked::Finite(local) + HeightAnomaly(fit, at));
}

double DistanceOutsideHull(const HeightFit& fit, PlanePoint at) {
    const std::vector<PlanePoint>& h = fit.hull;
    if (h.empty()) {
        return 0.0;
    }
    // The hull is counter-clockwise, so a point inside or on the boundary has Cross ≥ 0 for every
    // edge. One negative edge means it is outside.
    if (h.size() >= 3) {
        bool inside = true;
        for (std::size_t i = 0; i < h.size(); ++i) {
            if (Cross(h[i], h[(i + 1) % h.size()], at) < 0.0) {
                inside = false;
                break;
            }
        }
        if (inside) {
            return 0.0;
        }
    }
    // Starting from the first vertex covers a one-vertex hull, for which the loop runs zero times.
    // Two vertices give one segment; three or more add the closing edge from the last vertex to
    // the first.
    double best = SegmentDistance(at, h[0], h[0]);
    for (std::size_t i = 0; i + 1 < h.size() || (h.size() >= 3 && i < h.size()); ++i) {
        best = std::min(best, SegmentDistance(at, h[i], h[(i + 1) % h.size()]));
    }
    return best;
}

double HullMargin(const HeightFit& fit) {
    double diameter = 0.0;
    // The largest pairwise distance between hull vertices equals that between any two used points,
    // because a farthest pair lies on the hull. Example: a 1 km square has a 1414.2 m diagonal, so
    // the margin is 141.42 m.
    for (std::size_t i = 0; i < fit.hull.size(); ++i) {
        for (std::size_t j = i + 1; j < fit.hull.size(); ++j) {
            diameter = std::max(diameter, std::hypot(fit.hull[i].north - fit.hull[j].north,
                                                     fit.hull[i].east - fit.hull[j].east));
        }
    }
    return std::max(kHullMarginFraction * diameter, kHullMarginFloor);
}

std::optional<std::string> OutsideHullWarning(const HeightFit& fit, const std::string& name,
                                              PlanePoint at) {
    const double distance = DistanceOutsideHull(fit, at);
    const double margin = HullMargin(fit);
    // A distance exactly equal to the margin is not warned.
    if (distance <= margin) {
        return std::nullopt;
    }
    // If the formatted text exceeds 160 bytes, snprintf truncates it.
    char text[160];
    std::snprintf(text, sizeof text, "在高程拟合公共点范围之外%.0f米（容许%.0f米），高程外推不可靠",
                  distance, margin);
    return "点" + name + text;
}

HeightFitSolution SolveHeightFit(std::span<const HeightCommonPoint> points, HeightFitKind kind,
                                 const BlunderTestOptions& test) {
    const std::size_t terms = HeightFitTerms(kind);
    std::size_t n = 0;
    PlanePoint sum;
    // Every point is checked for finiteness, unused ones too, so a non-finite unused point still
    // throws. Only used points enter the centroid.
    for (const HeightCommonPoint& p : points) {
        checked::Finite(p.at.north);
        checked::Finite(p.at.east);
        checked::Finite(p.ellipsoidal);
        checked::Finite(p.local);
        if (p.use) {
            sum.north += p.at.north;
            sum.east += p.at.east;
            ++n;
        }
    }
    // Example: a plane with three points, one marked unused, has n = 2 < 3 and throws.
    if (n < terms) {
        throw HeightFitError(kind == HeightFitKind::kConstant ? kTooFewForConstant
                             : kind == HeightFitKind::kPlane  ? kTooFewForPlane
                                                              : kTooFewForQuadratic);
    }
    HeightFitSolution solution;
    HeightFit& fit = solution.fit;
    fit.kind = kind;
    fit.centroid = {sum.north / static_cast<double>(n), sum.east / static_cast<double>(n)};

    // Coordinates about the centroid in km, then divided by their RMS spread.
    double spread2 = 0.0;
    std::vector<PlanePoint> used;
    for (const HeightCommonPoint& p : points) {
        if (p.use) {
            const double u = (p.at.north - fit.centroid.north) / 1000.0;
            const double v = (p.at.east - fit.centroid.east) / 1000.0;
            spread2 += u * u + v * v;
            used.push_back(p.at);
        }
    }
    fit.hull = ConvexHull(used);
    const double spread = std::sqrt(spread2 / static_cast<double>(n));
    // If all used points coincide (for instance a one-point constant), the spread is 0. The scale
    // then falls back to 1 rather than dividing by zero.
    const double s = spread > 0.0 ? spread : 1.0;

    Eigen::MatrixXd design(n, terms);
    Eigen::VectorXd zeta(n);
    std::size_t row = 0;
    for (const HeightCommonPoint& p : points) {
        if (!p.use) {
            continue;
        }
        const double u = (p.at.north - fit.centroid.north) / 1000.0 / s;
        const double v = (p.at.east - fit.centroid.east) / 1000.0 / s;
        const std::array<double, 6> t = Terms(u, v);
        for (std::size_t j = 0; j < terms; ++j) {
            design(row, j) = t[j];
        }
        // Rows hold used points only, in input order. The residual loop below relies on that same
        // order to match U's rows.
        zeta(row) = p.ellipsoidal - p.local;
        ++row;
    }
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(design, Eigen::ComputeThinU | Eigen::ComputeThinV);
    const Eigen::VectorXd& singular = svd.singularValues();
    // Eigen sorts singular values in decreasing order, so this compares the smallest with the
    // largest. Points on one line make the plane's columns dependent, so their smallest singular
    // value falls near 0. A constant is never tested.
    if (terms > 1 && singular(terms - 1) < 1e-6 * singular(0)) {
        throw HeightFitError(kind == HeightFitKind::kPlane ? kDegenerateForPlane
                                                           : kDegenerateForQuadratic);
    }
    const Eigen::VectorXd c = svd.solve(zeta);
    // Back from the scaled coordinates: a term of degree d is divided by s^d.
    const int degree[6] = {0, 1, 1, 2, 2, 2};
    for (std::size_t j = 0; j < terms; ++j) {
        // A scaled coefficient of degree d is per (s km)^d. Example: with s = 2, a scaled c1 of
        // 0.024 becomes 0.012 m/km.
        fit.coefficients[j] = checked::Finite(c(j) / std::pow(s, degree[j]));
    }

    // Redundancy numbers: 1 − h_ii, with the hat matrix's diagonal the squared
    // norm of U's row.
    const Eigen::MatrixXd& u = svd.matrixU();
    double sumSquares = 0.0;
    solution.usedCount = n;
    solution.redundancy = n - terms;
    row = 0;
    for (const HeightCommonPoint& p : points) {
        HeightResidual r;
        // Residuals are taken for every point from the unscaled fit. Unused points keep redundancy
        // 0 and stay out of sumSquares.
        r.residual = checked::Finite(HeightAnomaly(fit, p.at) - (p.ellipsoidal - p.local));
        if (p.use) {
            sumSquares += r.residual * r.residual;
            // The clamp guards against rounding pushing h_ii slightly outside [0, 1]. The
            // unclamped values sum to n − terms over the used rows.
            r.redundancy =
                std::clamp(1.0 - u.row(static_cast<Eigen::Index>(row)).squaredNorm(), 0.0, 1.0);
            ++row;
        }
        solution.residuals.push_back(r);
    }
    // rms divides by n, while σ divides by n − terms. When n equals terms, σ stays 0 and only the
    // warning records it.
    solution.rms = std::sqrt(sumSquares / static_cast<double>(n));
    if (solution.redundancy > 0) {
        solution.sigmaPosteriori = std::sqrt(sumSquares / static_cast<double>(solution.redundancy));
    } else {
        solution.warnings.emplace_back(kNoHeightRedundancy);
    }

    // Data snooping on the same scaled terms.
    solution.sigmaApriori = test.sigmaVertical;
    // Each point gets a snooping row, unused ones too, flagged by `use`. The rows use the same
    // scaled terms as the design, so the test sees the same conditioning as the fit.
    if (test.sigmaVertical > 0.0) {
        const double variance = test.sigmaVertical * test.sigmaVertical;
        std::vector<SnoopingPoint> rows;
        for (const HeightCommonPoint& p : points) {
            const std::array<double, 6> t = Terms((p.at.north - fit.centroid.north) / 1000.0 / s,
                                                  (p.at.east - fit.centroid.east) / 1000.0 / s);
            rows.push_back({{{std::vector<double>(t.begin(), t.begin() + static_cast<long>(terms)),
                              p.ellipsoidal - p.local, variance, true}},
                            p.use});
        }
        SnoopingOutcome outcome = SnoopBlunders(rows, terms, terms);
        solution.tests = std::move(outcome.points);
        solution.testSigma = outcome.aPosterioriSigma;
    }
    return solution;
}

}  // namespace wayfrel
