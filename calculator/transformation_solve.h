#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "geodesy/transformation_solution.h"

namespace wayfrel::calculator {

// A transformation solved from a common-point list, as `solve --points FILE
// --from --to --model …` and the 多点求转换参数 window do it.
struct SolvedTransformation {
    std::vector<std::string> names;  // the points', in list order
    TransformationSolution solution;
    std::string report;  // TransformationReport
};

// Reads `text` (one common point per line: name, then the source side's
// coordinates, then the target side's, each X,Y,H for a plane system or the
// local grid, B,L,H for a geographic one; separators and heading as in every
// common-point list) and solves it (SolveTransformation). On failure the
// Chinese message naming the line, field and value, or the solver's reason.
std::variant<SolvedTransformation, std::string> SolveTransformationText(
    std::string_view text, const CoordinateSystem& source, const CoordinateSystem& target,
    const TransformationSolveOptions& options);

// What solve prints: with a shift, "shift:" and the shift as a saved
// transformation holds it (model=…,dx=…; shortest exact numbers), then the
// common-point report (convert options, residual table, RMS, blunders,
// warnings); with a local model, the local model report (four:/height: lines
// as saved, the parameters, plane and height residual tables, RMS, tests,
// warnings).
std::string TransformationReport(std::span<const std::string> names,
                                 const TransformationSolution& solution);

}  // namespace wayfrel::calculator
