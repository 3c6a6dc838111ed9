#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "geodesy/data_snooping.h"
#include "geodesy/four_parameter.h"
#include "geodesy/height_fit.h"
#include "text/local_model_text.h"

namespace wayfrel::calculator {

// The local model from site control points (rows name,X,Y,h,x,y,H): four
// parameters and, with `height`, the height fit, each with its blunder test
// on `test`; the report `solve --points --model 4` prints and the window
// 多点求转换参数 copies. `use` (one per row; empty: all) leaves rows out of
// the solution, still tested. What the command and the window run; the
// solver's Chinese reason on failure. Accuracy: that of SolveFourParameters
// and SolveHeightFit.
struct LocalModelSolve {
    FourParameterSolution plane;
    std::optional<HeightFitSolution> height;
    std::string report;
};
std::variant<LocalModelSolve, std::string> SolveLocalModelReported(
    std::span<const LocalPointRow> rows, const std::vector<bool>& use,
    std::optional<HeightFitKind> height, const BlunderTestOptions& test);

}  // namespace wayfrel::calculator
