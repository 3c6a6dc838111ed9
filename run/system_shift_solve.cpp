/*
 * Reads common points known in two coordinate systems and solves the shift between the systems'
 * earth-centred coordinates. ReadSystemCommonPoints splits the text with CommonPointLines and
 * reads each line's seven fields, stopping at the first bad line. SolveSystemShift takes each
 * point's two sides through geodetic to earth-centred coordinates and passes the pairs to
 * SolveEarthCentredPairs. ReportedPoints and SolvedTransformation shape the points and the
 * solution for the report and for saving. Each point's line and name label any error about it.
 */
#include "run/system_shift_solve.h"

#include "geodesy/arithmetic_error.h"
#include "text/common_point_list.h"
#include "text/system_point_list.h"

namespace wayfrel {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

std::string Where(std::size_t line, const std::string& name) {
    return "第" + std::to_string(line) + "行“" + name + "”";
}

}  // namespace

std::variant<SystemCommonPoint, SystemCommonPointError> ReadSystemCommonPointFields(
    std::span<const std::string> fields, bool fromGeographic, bool toGeographic, std::size_t line) {
    // The name is taken before the count is checked, so a short line's message can still name it.
    // An empty field list gives an empty name.
    const std::string name = fields.empty() ? std::string() : fields[0];
    // A line of six fields, for example, gets "第1行“P1”应有7个字段…而不是6个".
    if (fields.size() != 7) {
        return SystemCommonPointError{line, name,
                                      Where(line, name) + "应有7个字段：点名，源坐标系的 " +
                                          (fromGeographic ? "B,L,H" : "X,Y,H") + "，目标坐标系的 " +
                                          (toGeographic ? "B,L,H" : "X,Y,H") + "，而不是" +
                                          std::to_string(fields.size()) + "个"};
    }
    // Fields 1 to 3 form the from side and fields 4 to 6 the to side, each read in its own
    // system's form.
    const auto from = ReadSystemSide(fields.subspan(1, 3), fromGeographic);
    const auto to = ReadSystemSide(fields.subspan(4, 3), toGeographic);
    // The from side is checked first, so when both sides are bad only its reason is reported.
    for (const auto* side : {&from, &to}) {
        if (const auto* reason = std::get_if<std::string>(side)) {
            return SystemCommonPointError{line, name, Where(line, name) + "：" + *reason};
        }
    }
    return SystemCommonPoint{name, std::get<SystemPoint>(from), std::get<SystemPoint>(to), true,
                             line};
}

std::variant<std::vector<SystemCommonPoint>, SystemCommonPointError> ReadSystemCommonPoints(
    std::string_view text, bool fromGeographic, bool toGeographic) {
    std::vector<SystemCommonPoint> points;
    for (const CommonPointLine& line : CommonPointLines(text)) {
        auto read =
            ReadSystemCommonPointFields(line.fields, fromGeographic, toGeographic, line.line);
        if (auto* error = std::get_if<SystemCommonPointError>(&read)) {
            return std::move(*error);
        }
        points.push_back(std::move(std::get<SystemCommonPoint>(read)));
    }
    if (points.empty()) {
        return SystemCommonPointError{0, {}, "没有公共点"};
    }
    return points;
}

CommonPointSolution SolveSystemShift(const Transformation& systems,
                                     std::span<const SystemCommonPoint> points,
                                     ShiftModelKind model, const BlunderTestOptions& test) {
    const SystemProjection source(systems.source);
    const SystemProjection target(systems.target);
    std::vector<EarthCentredPair> pairs;
    pairs.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const SystemCommonPoint& point = points[i];
        GeodeticPoint from, to;
        try {
            from = source.ToGeodetic(point.from);
            to = target.ToGeodetic(point.to);
        } catch (const ArithmeticError&) {
            throw SystemCommonPointRangeError(
                i,
                Where(point.line, point.name) + "：坐标不在坐标系的有效范围内（或 Y 的带号不符）");
        }
        // The target side's latitude and longitude go with each pair in radians, for residuals
        // north/east/up in the target's frame. `use` decides whether the pair joins the solution.
        pairs.push_back({source.ToEarthCentred(from), target.ToEarthCentred(to),
                         to.latitude * kRadiansPerDegree, to.longitude * kRadiansPerDegree,
                         point.use});
    }
    return SolveEarthCentredPairs(pairs, model, test);
}

// Only name and use are copied; every other member of CommonPoint keeps its default.
std::vector<CommonPoint> ReportedPoints(std::span<const SystemCommonPoint> points) {
    std::vector<CommonPoint> named;
    named.reserve(points.size());
    for (const SystemCommonPoint& point : points) {
        CommonPoint reported;
        reported.name = point.name;
        reported.use = point.use;
        named.push_back(std::move(reported));
    }
    return named;
}

// `systems` is taken by value. The returned copy changes only its name and direct part, and keeps
// the source and target.
Transformation SolvedTransformation(Transformation systems, const CommonPointSolution& solution,
                                    std::string name) {
    systems.name = std::move(name);
    systems.direct = solution.parameters;
    return systems;
}

}  // namespace wayfrel
