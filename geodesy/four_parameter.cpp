#include "four_parameter.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "checked_math.h"

namespace wayfrel {
namespace {

constexpr double kSecondsPerRadian = 180.0 * 3600.0 / std::numbers::pi;

struct Linear {
    double a;  // m·cos α
    double b;  // m·sin α
};

Linear LinearOf(const FourParameters& p) {
    const double alpha = checked::Finite(p.rotationSeconds) / kSecondsPerRadian;
    const double m = 1.0 + checked::Finite(p.scalePpm) * 1e-6;
    return {m * std::cos(alpha), m * std::sin(alpha)};
}

PlanePoint Centroid(std::span<const PlaneCommonPoint> points, bool target) {
    PlanePoint sum;
    std::size_t n = 0;
    for (const PlaneCommonPoint& p : points) {
        if (!p.use) {
            continue;
        }
        const PlanePoint& q = target ? p.to : p.from;
        sum.north += q.north;
        sum.east += q.east;
        ++n;
    }
    return {sum.north / static_cast<double>(n), sum.east / static_cast<double>(n)};
}

double Distance(PlanePoint a, PlanePoint b) {
    return std::hypot(a.north - b.north, a.east - b.east);
}

// The warnings on the shape of the used points (source grid; the target grid
// has the same shape up to scale).
void WarnShape(std::span<const PlaneCommonPoint> points, PlanePoint centroid,
               std::vector<std::string>& warnings) {
    double snn = 0.0;
    double see = 0.0;
    double sne = 0.0;
    std::size_t n = 0;
    for (const PlaneCommonPoint& p : points) {
        if (!p.use) {
            continue;
        }
        const double dn = p.from.north - centroid.north;
        const double de = p.from.east - centroid.east;
        snn += dn * dn;
        see += de * de;
        sne += dn * de;
        ++n;
    }
    if (n == 2) {
        warnings.emplace_back(kOnlyTwoForFour);
    } else {
        // Eigenvalues of the scatter matrix [[snn, sne], [sne, see]].
        const double mean = 0.5 * (snn + see);
        const double root = std::hypot(0.5 * (snn - see), sne);
        const double large = mean + root;
        const double small = mean - root;
        if (small < kFourParameterLineRatio * large) {
            warnings.emplace_back(kCollinearForFour);
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i].use) {
            continue;
        }
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            if (!points[j].use) {
                continue;
            }
            const bool from = Distance(points[i].from, points[j].from) < kCoincidentDistance;
            const bool to = Distance(points[i].to, points[j].to) < kCoincidentDistance;
            if (from || to) {
                warnings.push_back("公共点" + points[i].name + "与" + points[j].name + "在" +
                                   (from ? "源坐标" : "目标坐标") + "中重合（相距不到1毫米）");
            }
        }
    }
}

}  // namespace

PlanePoint ApplyFourParameters(const FourParameters& p, PlanePoint from) {
    const Linear l = LinearOf(p);
    const double x = checked::Finite(from.north);
    const double y = checked::Finite(from.east);
    return {checked::Finite(p.x0 + (l.a * x - l.b * y)),
            checked::Finite(p.y0 + (l.b * x + l.a * y))};
}

PlanePoint InvertFourParameters(const FourParameters& p, PlanePoint to) {
    const Linear l = LinearOf(p);
    const double dx = checked::Finite(to.north) - checked::Finite(p.x0);
    const double dy = checked::Finite(to.east) - checked::Finite(p.y0);
    // The inverse of [[a, −b], [b, a]] is [[a, b], [−b, a]] / (a² + b²).
    const double m2 = l.a * l.a + l.b * l.b;
    return {checked::Finite(checked::Div(l.a * dx + l.b * dy, m2)),
            checked::Finite(checked::Div(-l.b * dx + l.a * dy, m2))};
}

FourParameterSolution SolveFourParameters(std::span<const PlaneCommonPoint> points,
                                          const BlunderTestOptions& test) {
    std::size_t n = 0;
    for (const PlaneCommonPoint& p : points) {
        checked::Finite(p.from.north);
        checked::Finite(p.from.east);
        checked::Finite(p.to.north);
        checked::Finite(p.to.east);
        n += p.use ? 1 : 0;
    }
    if (n < 2) {
        throw FourParameterError(kTooFewForFour);
    }
    const PlanePoint cf = Centroid(points, false);
    const PlanePoint ct = Centroid(points, true);

    // About the centroids the shift is zero and the unknowns are a and b alone:
    //   x' − cx' = a·dx − b·dy,   y' − cy' = b·dx + a·dy.
    Eigen::MatrixXd design(2 * n, 2);
    Eigen::VectorXd observed(2 * n);
    double spreadFrom = 0.0;
    double spreadTo = 0.0;
    std::size_t row = 0;
    for (const PlaneCommonPoint& p : points) {
        if (!p.use) {
            continue;
        }
        const double dx = p.from.north - cf.north;
        const double dy = p.from.east - cf.east;
        design(row, 0) = dx;
        design(row, 1) = -dy;
        observed(row) = p.to.north - ct.north;
        design(row + 1, 0) = dy;
        design(row + 1, 1) = dx;
        observed(row + 1) = p.to.east - ct.east;
        spreadFrom += dx * dx + dy * dy;
        spreadTo += (p.to.north - ct.north) * (p.to.north - ct.north) +
                    (p.to.east - ct.east) * (p.to.east - ct.east);
        row += 2;
    }
    if (std::sqrt(spreadFrom / static_cast<double>(n)) < kCoincidentDistance ||
        std::sqrt(spreadTo / static_cast<double>(n)) < kCoincidentDistance) {
        throw FourParameterError(kCoincidentForFour);
    }
    const Eigen::Vector2d ab = design.colPivHouseholderQr().solve(observed);
    const double a = checked::Finite(ab(0));
    const double b = checked::Finite(ab(1));

    FourParameterSolution solution;
    solution.usedCount = n;
    solution.redundancy = 2 * n - 4;
    FourParameters& p = solution.parameters;
    p.rotationSeconds = checked::Finite(std::atan2(b, a) * kSecondsPerRadian);
    p.scalePpm = checked::Finite((std::hypot(a, b) - 1.0) * 1e6);
    p.x0 = checked::Finite(ct.north - (a * cf.north - b * cf.east));
    p.y0 = checked::Finite(ct.east - (b * cf.north + a * cf.east));

    // Residuals about the centroids with a and b themselves: the same as with
    // the printed parameters to rounding, without the lever arm's cancellation.
    double sumSquares = 0.0;
    for (const PlaneCommonPoint& q : points) {
        const double dx = q.from.north - cf.north;
        const double dy = q.from.east - cf.east;
        FourParameterResidual r;
        r.north = checked::Finite((q.to.north - ct.north) - (a * dx - b * dy));
        r.east = checked::Finite((q.to.east - ct.east) - (b * dx + a * dy));
        r.horizontal = std::hypot(r.north, r.east);
        if (q.use) {
            sumSquares += r.north * r.north + r.east * r.east;
            // Hat-matrix diagonal of the four unknowns (two shifts, a, b):
            // the normal matrix is diagonal about the centroid.
            const double h = 1.0 / static_cast<double>(n) + (dx * dx + dy * dy) / spreadFrom;
            r.redundancyNorth = std::max(0.0, 1.0 - h);
            r.redundancyEast = r.redundancyNorth;
        }
        solution.residuals.push_back(r);
    }
    solution.rmsHorizontal = std::sqrt(sumSquares / static_cast<double>(n));
    if (solution.redundancy > 0) {
        solution.sigmaPosteriori = std::sqrt(sumSquares / static_cast<double>(solution.redundancy));
    }
    WarnShape(points, cf, solution.warnings);

    // Data snooping on the model with the shift as unknowns too (so leaving a
    // point out moves the centroid freely), about the same centroid, with the
    // coordinates divided by their RMS spread for a well-conditioned system.
    solution.sigmaApriori = test.sigmaHorizontal;
    if (test.sigmaHorizontal > 0.0) {
        const double s = std::sqrt(spreadFrom / static_cast<double>(n));
        const double variance = test.sigmaHorizontal * test.sigmaHorizontal;
        std::vector<SnoopingPoint> rows;
        for (const PlaneCommonPoint& q : points) {
            const double u = (q.from.north - cf.north) / s;
            const double v = (q.from.east - cf.east) / s;
            rows.push_back({{{{1.0, 0.0, u, -v}, q.to.north - ct.north, variance, true},
                             {{0.0, 1.0, v, u}, q.to.east - ct.east, variance, true}},
                            q.use});
        }
        SnoopingOutcome outcome = SnoopBlunders(rows, 4, 2);
        solution.tests = std::move(outcome.points);
        solution.testSigma = outcome.aPosterioriSigma;
    }
    return solution;
}

}  // namespace wayfrel
