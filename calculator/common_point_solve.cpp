/*
 * Reads the blunder test's σ from typed text and runs the common-point solver together with its
 * report, handing back either the result or a message string instead of an exception.
 */
#include "calculator/common_point_solve.h"

#include "calculator/common_point_report.h"
#include "calculator/solver_failure.h"
#include "text/number_field.h"

namespace wayfrel::calculator {

std::variant<BlunderTestOptions, std::string> ReadBlunderTestOptions(std::string_view text,
                                                                     std::string_view name,
                                                                     bool emptyIsDefault) {
    BlunderTestOptions test;
    if (text.empty() && emptyIsDefault) {
        return test;
    }
    const std::optional<double> value = ReadNumberField(text);
    // The positive comparisons also turn away NaN, which fails both bounds; 0 and anything above
    // 10 are refused.
    if (!value || !(*value > 0.0 && *value <= 10.0)) {
        return std::string(name) + " “" + std::string(text) +
               "”：先验中误差应为大于0、不超过10的米数";
    }
    test.sigmaHorizontal = *value;
    return test;
}

std::variant<CommonPointSolve, std::string> SolveCommonPointsReported(
    std::span<const CommonPoint> points, ShiftModelKind model, const BlunderTestOptions& test) {
    CommonPointSolve out;
    // Solution and report are built in the same guarded call, so a throw from either one becomes
    // the returned message.
    if (const auto failure = SolverFailure([&] {
            out.solution = SolveCommonPoints(points, model, test);
            out.report = CommonPointReport(points, out.solution);
        })) {
        return *failure;
    }
    return out;
}

}  // namespace wayfrel::calculator
