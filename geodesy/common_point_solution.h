#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "shift_model.h"

namespace wayfrel {

// How a WGS-84 latitude or longitude is written: decimal degrees, or the
// packed ddd.mmss… form of the calculator fields.
enum class AngleForm { kDecimalDegrees, kPacked };

// One point known in both systems.
struct CommonPoint {
    std::string name;
    double x = 0.0;  // local plane northing, m
    double y = 0.0;  // local plane easting with the 500 000 m false easting, no zone number, m
    double H = 0.0;  // local height, used as ellipsoidal height, m
    std::string datumCode = "54";  // local datum, as EllipsoidFor takes it
    double L0 = 0.0;               // central meridian of the plane coordinates, packed angle
    double B84 = 0.0;              // WGS-84 latitude, in `wgs84Form`
    double L84 = 0.0;              // WGS-84 longitude, in `wgs84Form`
    double H84 = 0.0;              // WGS-84 ellipsoidal height, m
    AngleForm wgs84Form = AngleForm::kDecimalDegrees;
    bool use = true;  // enters the solution; unused points still get residuals
};

enum class ShiftModelKind { kThreeParameters, kSevenParameters };

// What the model leaves over at a point: observed WGS-84 earth-centred
// position minus the model's, turned into north, east and up (m) on WGS-84 at
// the point's observed latitude and longitude. horizontal = √(north² + east²).
struct Residual {
    double north = 0.0;
    double east = 0.0;
    double up = 0.0;
    double horizontal = 0.0;
};

// The blunder test of a point (data snooping on standardized residuals).
enum class BlunderTest {
    kNotTested,   // not used in the solution, or the solution has no redundancy
    kPassed,      // every horizontal standardized residual below the critical value
    kFlagged,     // the largest statistic of its round: a probable blunder
    kUntestable,  // a horizontal redundancy number below kMinRedundancy: "无法检验"
};

struct CommonPointResult {
    // Against the solution from all used points.
    Residual residual;
    // Against the solution without this point (an unused point: the solution
    // itself). None when too few used points remain to solve without it.
    std::optional<Residual> leaveOneOut;
    // RMS horizontal residual (m) of the other used points in the solution
    // without this point; none when fewer than three others are used.
    std::optional<double> othersRmsHorizontal;
    // Data snooping: the largest |w| of the point's north and east residuals,
    // w = v / σ_v with σ_v the residual's own standard deviation, in the round
    // that flagged it (or the last round it took part in). None when not tested.
    BlunderTest test = BlunderTest::kNotTested;
    std::optional<double> statistic;
    double redundancy = 0.0;     // smaller of the north and east redundancy numbers r = 1 − h
    bool probableBlunder = false;  // test == kFlagged
    std::string blunderNote;  // the statistic and the critical value, in Chinese; empty when passed
};

// A-priori standard deviations of the observations (WGS-84 minus local
// position of a common point), m. Horizontal 2 cm: a control point's plane
// coordinates and a static or RTK GNSS position are each good to 1–1.5 cm.
// Vertical 5 cm: local heights are often levelled (normal) heights used as
// ellipsoidal ones and GNSS heights are 2–3 times worse than its positions.
inline constexpr double kDefaultSigmaHorizontal = 0.02;
inline constexpr double kDefaultSigmaVertical = 0.05;
// Data snooping: two-sided α = 0.001 for the standard normal distribution.
inline constexpr double kSnoopingAlpha = 0.001;
inline constexpr double kSnoopingCritical = 3.2905267314919;
// Below this redundancy number a residual shows too little of its own error.
inline constexpr double kMinRedundancy = 0.1;

struct BlunderTestOptions {
    double sigmaHorizontal = kDefaultSigmaHorizontal;
    double sigmaVertical = kDefaultSigmaVertical;
};

// How well the used points determine the seven parameters.
struct Conditioning {
    // Condition number (largest / smallest eigenvalue) of the 7×7 normal
    // matrix in the units of the parameters (m, ″, ppm), earth-centred as the
    // parameters are: grows as the points draw together or onto one line.
    double normalMatrix = 0.0;
    // Condition number of the 4×4 normal matrix of scale and rotations about
    // the points' centroid, coordinates divided by their RMS distance from it:
    // independent of the size of the area, about 2 for points spread evenly
    // over it, (length / width)² for points along a narrow band.
    double shape = 0.0;
    // RMS distance of the used points from their centroid, m.
    double spread = 0.0;
    bool illConditioned = false;
    // Chinese text when illConditioned, or when only three points were used
    // (enough for the seven parameters, too few to check them); else empty.
    std::string warning;
};

// Thresholds of the warning. The shape test catches points nearly on one line
// (RMS width across it below a tenth of the RMS spread). The earth-centred
// normal matrix's condition is about 7.8·10¹⁰ / (spread in km)² whatever the
// number of points, so its limit flags an RMS spread below about 2.8 km (points
// within some 5 to 8 km): there, a centimetre on one point already turns the
// rotations by about 1″.
inline constexpr double kShapeConditionLimit = 100.0;
inline constexpr double kNormalConditionLimit = 1e10;

struct CommonPointSolution {
    ShiftModelKind model = ShiftModelKind::kThreeParameters;
    SevenParameters parameters;  // three-parameter model: rotations and scale 0
    std::size_t usedCount = 0;
    std::vector<CommonPointResult> points;  // in the order of the input
    double rmsHorizontal = 0.0;             // √(mean of north² + east²) over the used points, m
    double rmsVertical = 0.0;               // √(mean of up²) over the used points, m
    Conditioning conditioning;              // seven-parameter model only
    // The blunder test: its a-priori horizontal σ (m), and the a-posteriori
    // horizontal σ̂ = √(Σ v² / Σ r) over the north and east residuals of the
    // points that were not flagged, in the test's last round; none without
    // redundancy.
    double sigmaHorizontal = kDefaultSigmaHorizontal;
    std::optional<double> aPosterioriSigma;
};

// Bad input for the solution (too few used points, coincident or collinear
// points); what() is a Chinese message for the user.
class CommonPointError : public std::runtime_error {
  public:
    explicit CommonPointError(const std::string& what) : std::runtime_error(what) {}
};

// Shift parameters from the used common points, with residuals for all.
//
// Local earth-centred coordinates are computed exactly as SolveShiftParameters
// does (GaussInverse, then GeodeticToCartesian on the point's datum), WGS-84
// ones likewise on "84" (decimal degrees are first written as a packed angle).
// Three parameters: the mean of the per-point differences, in input order; one
// point gives SolveShiftParameters' DX, DY, DZ bit for bit. Seven parameters:
// linear least squares of the model in shift_model.h, unweighted, solved in
// coordinates about the points' centroid with the product (1 + s)·r taken as
// the unknown, so the small-angle model is fitted exactly, without iteration.
// Parameters are exact to rounding (about 10⁻⁹ m of the fitted positions).
//
// Throws CommonPointError for fewer than one (three, seven parameters) used
// point, or points that determine no rotation at all (coincident or exactly
// on one line); ArithmeticError from the geodetic routines.
//
// Blunders: data snooping (Baarda) on the north and east residuals. Each
// round solves from the used points not yet flagged (unweighted, as above)
// and divides each residual by its own standard deviation, from the
// redundancy numbers and the a-priori σ of `test` (exact for an unweighted
// solution of observations with those σ). The point with the largest
// statistic above kSnoopingCritical is flagged and left out of the next
// round, until none is above or too few points remain. Points whose
// redundancy number is below kMinRedundancy are not judged. The parameters
// and residuals are those of all used points: leaving a point out stays the
// user's choice.
CommonPointSolution SolveCommonPoints(std::span<const CommonPoint> points, ShiftModelKind model,
                                      const BlunderTestOptions& test = {});

// The messages of CommonPointError.
inline constexpr const char* kTooFewForThree = "三参数至少需要1个公共点";
inline constexpr const char* kTooFewForSeven = "七参数至少需要3个公共点";
inline constexpr const char* kDegenerateForSeven = "公共点重合或在一条直线上，无法求七参数";

}  // namespace wayfrel
