#pragma once

#include <optional>
#include <span>
#include <string>

#include "geodesy/four_parameter.h"
#include "geodesy/height_fit.h"

namespace wayfrel::calculator {

// What `solve --points --model 4 [--height KIND]` prints: the model in the
// spelling a saved transformation holds (text/local_model_text), then the
// parameters for reading, the plane residual table (m; the redundancy number
// r of the point and its blunder test's standardized residual w, with the
// a-priori σ, or "无法检验" where r < 0.1), the RMS, the test's σ and its
// flagged points; the height residual table likewise, then the warnings. `names` are the points' names in input order.
std::string LocalModelReport(std::span<const std::string> names,
                             const std::optional<FourParameterSolution>& plane,
                             const std::optional<HeightFitSolution>& height);

}  // namespace wayfrel::calculator
