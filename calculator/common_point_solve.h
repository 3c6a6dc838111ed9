#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "geodesy/common_point_solution.h"
#include "geodesy/data_snooping.h"

namespace wayfrel::calculator {

// The blunder test's a-priori standard error as typed (`solve --sigma`, the
// window's σ(m) box): metres, more than 0 and at most 10; an empty text is
// the default when `emptyIsDefault` (an option not given). Else the Chinese
// message naming the field as `name` gives it ("--sigma", "σ"). The test is
// the same for every model.
std::variant<BlunderTestOptions, std::string> ReadBlunderTestOptions(std::string_view text,
                                                                     std::string_view name,
                                                                     bool emptyIsDefault);

// The shift (three or seven parameters) from common points between a plane
// datum and WGS-84, with the report `solve --points` prints and the window
// copies; or the solver's Chinese reason. What `solve --points` and
// 多点求转换参数 run. Accuracy: that of SolveCommonPoints.
struct CommonPointSolve {
    CommonPointSolution solution;
    std::string report;
};
std::variant<CommonPointSolve, std::string> SolveCommonPointsReported(
    std::span<const CommonPoint> points, ShiftModelKind model, const BlunderTestOptions& test);

}  // namespace wayfrel::calculator
