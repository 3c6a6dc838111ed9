/*
 * Splits each row into a plane and a height common point sharing its name and use flag, then runs
 * the four-parameter solve, the optional height fit and the report under SolverFailure, returning
 * the solver's message on a throw.
 */
#include "calculator/local_model_solve.h"

#include "calculator/local_model_report.h"
#include "calculator/solver_failure.h"

namespace wayfrel::calculator {

std::variant<LocalModelSolve, std::string> SolveLocalModelReported(
    std::span<const LocalPointRow> rows, const std::vector<bool>& use,
    std::optional<HeightFitKind> height, const BlunderTestOptions& test) {
    std::vector<std::string> names;
    std::vector<PlaneCommonPoint> plane;
    std::vector<HeightCommonPoint> heights;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LocalPointRow& row = rows[i];
        // A row past the end of `use` counts as used, so an empty vector uses every row.
        const bool used = i >= use.size() || use[i];
        names.push_back(row.name);
        plane.push_back({row.name, row.from, row.to, used});
        heights.push_back({row.name, row.to, row.ellipsoidal, row.local, used});
    }
    LocalModelSolve out;
    if (const auto failure = SolverFailure([&] {
            // The plane solve runs first; when it throws, the height fit is never tried.
            out.plane = SolveFourParameters(plane, test);
            if (height) {
                out.height = SolveHeightFit(heights, *height, test);
            }
            out.report = LocalModelReport(names, out.plane, out.height);
        })) {
        return *failure;
    }
    return out;
}

}  // namespace wayfrel::calculator
