#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "common_point_solution.h"
#include "data_snooping.h"
#include "four_parameter.h"
#include "height_fit.h"
#include "transformation.h"

namespace wayfrel {

// What a transformation is solved as from common points: a 3- or 7-parameter
// shift between the systems, four parameters to a local grid after the
// target's projection, or both in turn (3+4, 7+4).
enum class TransformationModel { kThree, kSeven, kFour, kThreeFour, kSevenFour };

bool HasShiftPart(TransformationModel model);
bool HasPlanePart(TransformationModel model);
// "3", "7", "4", "3+4", "7+4"; and back (none for another text).
std::string_view TransformationModelName(TransformationModel model);
std::optional<TransformationModel> TransformationModelFromName(std::string_view name);

// One common point: its coordinates in the source system (its own form:
// plane X, Y with or without its zone number, or B, L; h ellipsoidal) and on
// the target side. The target side is the target system's form for the 3/7
// models; with a four-parameter part (and with a height fit) it is the local
// grid: north, east (m) and the local (normal) height H.
struct SystemCommonPoint {
    std::string name;
    SystemPoint from;
    SystemPoint to;
    bool use = true;
};

struct TransformationSolveOptions {
    TransformationModel model = TransformationModel::kThree;
    std::optional<HeightFitKind> height;  // a height fit over the local grid
    BlunderTestOptions test = {};
    // A geoid model under the height fit (remove-restore): the fit (if any)
    // is of what the model leaves, h − H − ζ_geoid.
    GeoidModel geoid = {};
};

// The transformation solved (no name yet) and what each part's solution says
// of the points: residuals in input order, RMS, the blunder test, warnings.
struct TransformationSolution {
    Transformation transformation;
    std::optional<CommonPointSolution> shift;
    std::optional<FourParameterSolution> plane;
    std::optional<HeightFitSolution> height;
};

class TransformationSolveError : public std::runtime_error {
  public:
    explicit TransformationSolveError(const std::string& what) : std::runtime_error(what) {}
};

// Solves the parts in the order a point meets them:
//  1. the shift (3/7): source earth-centred → target earth-centred
//     (SolveEarthCentredPairs), the target side read as the target system's
//     coordinates with H as its height (as a shift is solved from levelled
//     heights: it takes up what of the anomaly a shift can, the height fit
//     the rest, and what neither takes stays in the shift's residuals, which
//     are then the chain's at the points); with 3+4/7+4 this presumes the local
//     grid lies near the target's grid (as a local grid on the national zone
//     does) and leaves the rest to the four parameters. Without a shift part
//     the points go through WGS-84 with each system's own shift (one datum:
//     no shift at all);
//  2. every source point through that datum step and the target's projection
//     (without its zone number): the four parameters from there to the local
//     grid (SolveFourParameters);
//  3. the height fit of ζ = h − H over the local grid, h being the source
//     point's ellipsoidal height after the datum step (SolveHeightFit); with a
//     geoid model, of h − H − ζ_geoid (ζ_geoid at the point's WGS-84 latitude
//     and longitude; a point outside the grid throws GeoidError).
// What the chain then does to a source point is what was fitted: with four
// parameters or a height fit alone the residuals are exactly those
// `transform --via` leaves at the common points; after a shift, to the part
// of a millimetre a height change moves a point sideways.
//
// Throws TransformationSolveError for a four-parameter part or a height fit on
// a geographic target; CommonPointError, FourParameterError, HeightFitError
// with their messages; ArithmeticError for a point a system cannot take.
TransformationSolution SolveTransformation(const CoordinateSystem& source,
                                           const CoordinateSystem& target,
                                           std::span<const SystemCommonPoint> points,
                                           const TransformationSolveOptions& options);

inline constexpr const char* kLocalModelNeedsPlane =
    "四参数和高程拟合需要平面的目标坐标系（--to 不能是经纬度坐标系）";

}  // namespace wayfrel
