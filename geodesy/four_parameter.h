#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_snooping.h"

namespace wayfrel {

// The four-parameter plane similarity from one grid to another (a site's local
// grid, as a surveyor's controller fits it):
//
//     x' = x0 + m·(x·cos α − y·sin α)
//     y' = y0 + m·(x·sin α + y·cos α),   m = 1 + scalePpm·10⁻⁶
//
// x is the northing and y the easting (m, without a zone number), α is
// counted from north towards east. The origin of the rotation is the grid's
// own (0, 0), so x0 and y0 are not the shift at the points: for national
// coordinates they hold the rotation's lever arm too.
struct FourParameters {
    double x0 = 0.0;               // m
    double y0 = 0.0;               // m
    double rotationSeconds = 0.0;  // α, arc-seconds
    double scalePpm = 0.0;         // (m − 1)·10⁶

    bool operator==(const FourParameters&) const = default;
};

struct PlanePoint {
    double north = 0.0;  // m
    double east = 0.0;   // m

    bool operator==(const PlanePoint&) const = default;
};

// The similarity applied forward (source grid → target grid) and its exact
// inverse. Exact to rounding: about 10⁻⁹ m at coordinates of 10⁷ m, so an
// inverse after a forward returns the point within 10⁻⁸ m. Throws
// ArithmeticError for non-finite input, and (inverse) for a scale of 0.
PlanePoint ApplyFourParameters(const FourParameters& p, PlanePoint from);
PlanePoint InvertFourParameters(const FourParameters& p, PlanePoint to);

// One point known in both grids.
struct PlaneCommonPoint {
    std::string name;
    PlanePoint from;  // source grid (after the source system's projection), m
    PlanePoint to;    // target (local) grid, m
    bool use = true;  // enters the solution; an unused point still gets residuals
};

// What the fit leaves over at a point: target coordinates given minus the
// transformed source coordinates, m. horizontal = √(north² + east²).
// redundancyNorth/East are the point's redundancy numbers r = 1 − h_ii of the
// adjustment (0 … 1, summing over the used points to 2n − 4); an unused point
// has none (0). A standardized residual is north / (σ·√redundancyNorth), with
// σ the standard deviation of one coordinate: the data-snooping test.
struct FourParameterResidual {
    double north = 0.0;
    double east = 0.0;
    double horizontal = 0.0;
    double redundancyNorth = 0.0;
    double redundancyEast = 0.0;
};

struct FourParameterSolution {
    FourParameters parameters;
    std::size_t usedCount = 0;
    std::vector<FourParameterResidual> residuals;  // in the order of the input, unused too
    // √(Σ(north² + east²) / n) over the used points, m.
    double rmsHorizontal = 0.0;
    // A-posteriori standard deviation of one coordinate, √(vᵀv / (2n − 4)), m;
    // 0 when n = 2 (no redundancy).
    double sigmaPosteriori = 0.0;
    std::size_t redundancy = 0;  // 2n − 4
    // The blunder test of each point's north and east residuals (data_snooping.h)
    // with the a-priori σ of one coordinate; per point in input order, empty when
    // that σ is not positive. testSigma: √(Σ v² / Σ r) of the test's last round.
    double sigmaApriori = kDefaultSigmaHorizontal;
    std::vector<SnoopingVerdict> tests;
    std::optional<double> testSigma;
    // Chinese warnings: only two points (nothing checks the fit), points near
    // one line, two points coincident in one of the grids.
    std::vector<std::string> warnings;
};

class FourParameterError : public std::runtime_error {
  public:
    explicit FourParameterError(const std::string& what) : std::runtime_error(what) {}
};

// Least squares of the four parameters from the used points, unweighted, in
// coordinates about the centroids of both grids with a = m·cos α and
// b = m·sin α as the unknowns (the model is linear in them, so the fit is
// exact without iteration); then α = atan2(b, a), m = √(a² + b²) and x0, y0
// from the centroids. Parameters exact to rounding (about 10⁻⁹ m at the
// points, 10⁻⁸″, 10⁻⁸ ppm for points a kilometre apart).
//
// Throws FourParameterError for fewer than two used points or used points
// that all coincide in either grid; ArithmeticError for non-finite input.
// Blunders: data snooping with `test.sigmaHorizontal` as the a-priori σ of
// each coordinate; the parameters and residuals are those of all used points.
FourParameterSolution SolveFourParameters(std::span<const PlaneCommonPoint> points,
                                          const BlunderTestOptions& test = {});

// Thresholds of the warnings. Near one line: the RMS width across the best
// line below a tenth of the RMS spread along it (the smaller eigenvalue of the
// points' 2×2 scatter below 1 % of the larger): a shift across the line is
// then barely checked by the other points. Coincident: two used points closer
// than this in the source or target grid, m.
inline constexpr double kFourParameterLineRatio = 0.01;
inline constexpr double kCoincidentDistance = 0.001;

inline constexpr const char* kTooFewForFour = "四参数至少需要2个公共点";
inline constexpr const char* kCoincidentForFour = "公共点全部重合，无法求四参数";
inline constexpr const char* kOnlyTwoForFour =
    "只有2个公共点：四参数恰好确定，没有多余观测，无法检核";
inline constexpr const char* kCollinearForFour =
    "公共点近于一条直线：垂直于该直线方向的误差无法检核，离开该直线外推不可靠";

}  // namespace wayfrel
