#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wayfrel {

// Data snooping (Baarda) for an unweighted linear least-squares fit of
// points, each contributing a few observation rows: the test that names a
// probable blunder among common points, whatever the model (shift
// parameters, four parameters, height fit).

// The blunder test of a point.
enum class BlunderTest {
    kNotTested,   // not used in the solution, or the solution has no redundancy
    kPassed,      // every tested standardized residual below the critical value
    kFlagged,     // the largest statistic of its round: a probable blunder
    kUntestable,  // a tested redundancy number below kMinRedundancy: "无法检验"
};

// Data snooping: two-sided α = 0.001 for the standard normal distribution.
inline constexpr double kSnoopingAlpha = 0.001;
inline constexpr double kSnoopingCritical = 3.2905267314919;
// Below this redundancy number a residual shows too little of its own error.
inline constexpr double kMinRedundancy = 0.1;

// A-priori standard deviations of a common point's observations (its
// position in one system minus the other, per coordinate; its height
// difference), m. Horizontal 2 cm: a control point's plane
// coordinates and a static or RTK GNSS position are each good to 1–1.5 cm.
// Vertical 5 cm: local heights are often levelled (normal) heights used as
// ellipsoidal ones and GNSS heights are 2–3 times worse than its positions.
inline constexpr double kDefaultSigmaHorizontal = 0.02;
inline constexpr double kDefaultSigmaVertical = 0.05;

struct BlunderTestOptions {
    double sigmaHorizontal = kDefaultSigmaHorizontal;
    double sigmaVertical = kDefaultSigmaVertical;
};

// One observation row: observation ≈ design · unknowns, with its a-priori
// variance (m²). Only tested rows are judged and enter the a-posteriori σ.
struct SnoopingRow {
    std::vector<double> design;  // one coefficient per unknown
    double observation = 0.0;
    double variance = 0.0;
    bool tested = true;
};

struct SnoopingPoint {
    std::vector<SnoopingRow> rows;
    bool use = true;  // in the solution; an unused point is tested against it
};

// The verdict on a point: its largest |w| over its tested rows, w = v / σ_v
// with σ_v the residual's own standard deviation, in the round that flagged
// it (or the last round it took part in); its smallest tested redundancy
// number r = 1 − h (1 for an unused point); a Chinese note with the statistic
// and critical value when flagged or untestable, else empty.
struct SnoopingVerdict {
    BlunderTest test = BlunderTest::kNotTested;
    std::optional<double> statistic;
    double redundancy = 0.0;
    bool probableBlunder = false;  // test == kFlagged
    std::string blunderNote;
};

struct SnoopingOutcome {
    std::vector<SnoopingVerdict> points;  // in the order of the input
    // √(Σ v² / Σ r) over the tested rows of the points not flagged, in the
    // last round; none when no round ended without a blunder or without
    // redundancy (m, as the observations).
    std::optional<double> aPosterioriSigma;
};

// Each round solves from the used points not yet flagged and divides each
// tested residual by its own standard deviation (exact for an unweighted
// solution of observations with the given variances). The point with the
// largest statistic above kSnoopingCritical is flagged and left out of the
// next round, until none is above or no more than `minimum` points remain.
// Points whose redundancy number is below kMinRedundancy are not judged.
// Rows must all have `unknowns` coefficients; they should be centred (about
// the points' centroid) for the normal matrix to be well conditioned.
// Throws ArithmeticError if a statistic is not finite.
SnoopingOutcome SnoopBlunders(std::span<const SnoopingPoint> points, std::size_t unknowns,
                              std::size_t minimum);

}  // namespace wayfrel
