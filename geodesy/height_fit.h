#pragma once

#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_snooping.h"

#include "four_parameter.h"

namespace wayfrel {

// Height fitting (高程拟合): the height anomaly ζ = h − H (ellipsoidal height
// minus local/normal height) at common points, fitted as a surface over the
// local grid, so that H = h − ζ(x, y) on the way to the plane and
// h = H + ζ(x, y) on the way to GPS (an exact pair: ζ depends on x, y only).
enum class HeightFitKind {
    kConstant,   // ζ = c0                                          (≥ 1 point)
    kPlane,      // ζ = c0 + c1·dn + c2·de                          (≥ 3 points)
    kQuadratic,  // … + c3·dn² + c4·dn·de + c5·de²                  (≥ 6 points)
};

// Number of coefficients (and the least number of points) of each kind.
std::size_t HeightFitTerms(HeightFitKind kind);

// A fitted surface. dn, de are the local north and east (m) minus the
// centroid's, in km; so c0 is in m, c1 and c2 in m/km, c3…c5 in m/km².
struct HeightFit {
    HeightFitKind kind = HeightFitKind::kConstant;
    PlanePoint centroid;                   // of the used common points, local grid, m
    std::array<double, 6> coefficients{};  // unused terms 0
    // The used common points' convex hull (local grid, counter-clockwise; one
    // or two vertices when they are one point or on one line), m.
    std::vector<PlanePoint> hull;

    bool operator==(const HeightFit&) const = default;
};

// ζ at a point of the local grid, m; exact to rounding. Throws ArithmeticError
// for non-finite input.
double HeightAnomaly(const HeightFit& fit, PlanePoint at);
// H = h − ζ(x, y) and h = H + ζ(x, y), m.
double LocalHeight(const HeightFit& fit, PlanePoint at, double ellipsoidal);
double EllipsoidalHeight(const HeightFit& fit, PlanePoint at, double local);

// How far a point lies outside the common points' hull, m (0 inside or on it).
double DistanceOutsideHull(const HeightFit& fit, PlanePoint at);
// The margin beyond which a point is warned: a tenth of the largest distance
// between two common points, and at least 50 m. Within a tenth of the area's
// size a plane or quadratic surface extrapolates about as well as it fits; far
// beyond it a quadratic's error grows with the square of the distance. The
// 50 m floor keeps a one-point constant (hull: a point) usable on its site.
double HullMargin(const HeightFit& fit);
inline constexpr double kHullMarginFraction = 0.1;
inline constexpr double kHullMarginFloor = 50.0;
// The warning for a point to convert (named `name`) when it lies farther than
// the margin outside the hull; none otherwise.
std::optional<std::string> OutsideHullWarning(const HeightFit& fit, const std::string& name,
                                              PlanePoint at);

struct HeightCommonPoint {
    std::string name;
    PlanePoint at;             // local grid, m
    double ellipsoidal = 0.0;  // h, m
    double local = 0.0;        // H, m
    bool use = true;
};

// At a point: the local height given minus the fitted one,
// H − (h − ζ(x, y)) = ζ(x, y) − (h − H), m; and the point's redundancy number
// (0 … 1, summing to n − terms over the used points; 0 for an unused point).
// The standardized residual of the data-snooping test is
// residual / (σ·√redundancy).
struct HeightResidual {
    double residual = 0.0;
    double redundancy = 0.0;
};

struct HeightFitSolution {
    HeightFit fit;
    std::size_t usedCount = 0;
    std::vector<HeightResidual> residuals;  // in the order of the input, unused too
    double rms = 0.0;                       // √(mean residual²) over the used points, m
    // √(vᵀv / (n − terms)), m; 0 without redundancy.
    double sigmaPosteriori = 0.0;
    std::size_t redundancy = 0;         // n − terms
    std::vector<std::string> warnings;  // Chinese: no redundancy
    // The blunder test of each point's residual (data_snooping.h) with the
    // a-priori σ of h − H; per point in input order, empty when that σ is not
    // positive. testSigma: √(Σ v² / Σ r) of the test's last round.
    double sigmaApriori = kDefaultSigmaVertical;
    std::vector<SnoopingVerdict> tests;
    std::optional<double> testSigma;
};

class HeightFitError : public std::runtime_error {
  public:
    explicit HeightFitError(const std::string& what) : std::runtime_error(what) {}
};

// Least squares of the surface from the used points, unweighted, about their
// centroid with the coordinates divided by their RMS spread (so a quadratic
// over 50 km is as well conditioned as one over 500 m). Exact to rounding:
// about 10⁻¹⁰ m at the points for heights of thousands of metres.
//
// Throws HeightFitError for fewer used points than the kind's terms, or for
// points that cannot carry the surface (a plane from points on one line; a
// quadratic from points on one line or one conic); ArithmeticError for
// non-finite input.
// Blunders: data snooping with `test.sigmaVertical` as the a-priori σ of
// h − H; the surface and residuals are those of all used points.
HeightFitSolution SolveHeightFit(std::span<const HeightCommonPoint> points, HeightFitKind kind,
                                 const BlunderTestOptions& test = {});

inline constexpr const char* kTooFewForConstant = "高程拟合（常数）至少需要1个公共点";
inline constexpr const char* kTooFewForPlane = "高程拟合（平面）至少需要3个公共点";
inline constexpr const char* kTooFewForQuadratic = "高程拟合（二次曲面）至少需要6个公共点";
inline constexpr const char* kDegenerateForPlane = "公共点在一条直线上，无法拟合高程平面";
inline constexpr const char* kDegenerateForQuadratic =
    "公共点分布不足以确定二次曲面（在一条直线或一条二次曲线上），请改用平面拟合或增加点";
inline constexpr const char* kNoHeightRedundancy = "高程拟合没有多余观测，无法检核";

}  // namespace wayfrel
