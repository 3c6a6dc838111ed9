/*
 * Reads a common-point text of seven fields per line for two coordinate systems, checks every
 * point against the systems' projections, solves the transformation and builds its report from the
 * shift report, the geoid line and the local model report. A bad line, point or system returns a
 * Chinese message naming where it failed, before any solving.
 */
#include "transformation_solve.h"

#include <span>

#include "common_point_report.h"
#include "local_model_report.h"
#include "solver_failure.h"
#include "text/common_point_list.h"
#include "text/saved_files.h"
#include "text/system_point_list.h"

namespace wayfrel::calculator {

std::variant<SolvedTransformation, std::string> SolveTransformationText(
    std::string_view text, const CoordinateSystem& source, const CoordinateSystem& target,
    const TransformationSolveOptions& options) {
    // The target side is the local grid's X,Y,H whenever a local model is
    // fitted: plane even for a geographic target (refused by the solver).
    const bool local =
        HasPlanePart(options.model) || options.height.has_value() || options.geoid.present();
    const bool sourceGeographic = source.IsGeographic();
    const bool targetGeographic = target.IsGeographic() && !local;
    std::vector<SystemCommonPoint> points;
    // Kept in step with `points`, so a later check can name the point by its index.
    std::vector<std::string> where;  // "第N行“name”" of each point
    SolvedTransformation out;
    for (const CommonPointLine& line : CommonPointLines(text)) {
        const std::span<const std::string> fields(line.fields);
        where.push_back("第" + std::to_string(line.line) + "行“" +
                        (fields.empty() ? std::string() : fields[0]) + "”");
        if (fields.size() != 7) {
            return where.back() + "应有7个字段：点名，--from 的 " +
                   (sourceGeographic ? "B,L,H" : "X,Y,H") + "，--to 的 " +
                   (targetGeographic ? "B,L,H" : "X,Y,H") + "，而不是" +
                   std::to_string(fields.size()) + "个";
        }
        // Fields 1 to 3 are the source side, 4 to 6 the target side.
        const auto a = ReadSystemSide(fields.subspan(1, 3), sourceGeographic);
        const auto b = ReadSystemSide(fields.subspan(4, 3), targetGeographic);
        for (const auto* side : {&a, &b}) {
            if (const auto* reason = std::get_if<std::string>(side)) {
                return where.back() + "：" + *reason;
            }
        }
        // Every point read enters the solve as used.
        points.push_back({fields[0], std::get<SystemPoint>(a), std::get<SystemPoint>(b), true});
        out.names.push_back(fields[0]);
    }
    // A text with no point lines at all.
    if (points.empty()) {
        return std::string("没有公共点");
    }
    // A point a system cannot take is named; the rest are the solvers' own.
    {
        // The outer catch covers a system that cannot build its projection; the inner one names
        // the first point whose conversion throws. The converted values are not kept: only whether
        // they throw matters.
        try {
            const SystemProjection from(source);
            const SystemProjection to(target);
            // The target side is the target's own coordinates wherever a
            // shift is solved from it (with 3+4 and 7+4 too).
            const bool checkTarget =
                HasShiftPart(options.model) && !(local && target.IsGeographic());
            for (std::size_t i = 0; i < points.size(); ++i) {
                try {
                    from.ToGeodetic(points[i].from);
                    if (checkTarget) {
                        to.ToGeodetic(points[i].to);
                    }
                } catch (const ArithmeticError&) {
                    return where[i] + "：坐标不在坐标系的有效范围内（或 Y 的带号不符）";
                }
            }
        } catch (const ArithmeticError& e) {
            return std::string("坐标系无法使用：") + e.what();
        }
    }
    // When the solver throws, its message is returned and no report is made.
    if (const auto failure = SolverFailure(
            [&] { out.solution = SolveTransformation(source, target, points, options); })) {
        return *failure;
    }
    out.report = TransformationReport(out.names, out.solution);
    return out;
}

std::string TransformationReport(std::span<const std::string> names,
                                 const TransformationSolution& solution) {
    std::string out;
    // The shift report gets points carrying only their names, so every number in its rows comes
    // from the solution.
    if (solution.shift) {
        out += "shift:" + ShiftSpelling(solution.shift->parameters) + "\n";
        std::vector<CommonPoint> named;
        for (const std::string& name : names) {
            CommonPoint point;
            point.name = name;
            named.push_back(point);
        }
        out += CommonPointReport(named, *solution.shift);
    }
    // The geoid model under the fit, as the saved [local] geoid= holds it.
    const GeoidModel& geoid = solution.transformation.local.geoid;
    if (geoid.present()) {
        out += "geoid:" + geoid.spelling + "\n";
    }
    // The local model report follows the shift and geoid lines when either part was fitted.
    if (solution.plane || solution.height) {
        out += LocalModelReport(names, solution.plane, solution.height);
    }
    return out;
}

}  // namespace wayfrel::calculator
