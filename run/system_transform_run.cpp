/*
 * Checks a read point list and converts it through a Transformation. CheckSystemInput runs the
 * plane-point checks on the system the points are written in, and stops at the first refusal.
 * RunSystemTransformation builds one Transformer and converts each point forwards or back. It
 * turns each kind of error into a Chinese message naming the point's line and name, and collects
 * the height fit's hull warnings.
 */
#include "run/system_transform_run.h"

#include "geodesy/arithmetic_error.h"
#include "geodesy/geoid_grid.h"
#include "geodesy/system_projection.h"
#include "run/plane_check.h"
#include "run/transformation_run.h"

namespace wayfrel {

std::optional<std::string> CheckSystemInput(std::span<const SystemListPoint> points,
                                            const Transformation& transformation, bool backwards) {
    const CoordinateSystem& input = backwards ? transformation.target : transformation.source;
    // No checks are made for geographic input, nor for backwards input in a local plane grid,
    // whose ranges are its own.
    if (input.IsGeographic() || (backwards && transformation.local.plane)) {
        return std::nullopt;
    }
    for (const SystemListPoint& p : points) {
        if (auto reason = CheckSystemPlanePoint(input, p.point.x, p.point.y, p.fields)) {
            return "第" + std::to_string(p.line) + "行" + *reason;
        }
    }
    return std::nullopt;
}

std::variant<SystemRunOutput, std::string> RunSystemTransformation(
    std::span<const SystemListPoint> points, const Transformation& transformation, bool backwards,
    std::string_view sourceName) {
    SystemRunOutput out;
    out.points.reserve(points.size());
    // An ArithmeticError raised outside a point's own conversion, such as one from building the
    // Transformer, ends the run as 坐标系无法使用.
    try {
        const Transformer transformer(transformation);
        for (const SystemListPoint& p : points) {
            const std::string where = "第" + std::to_string(p.line) + "行“" + p.name + "”：";
            SystemPoint converted;
            try {
                converted =
                    backwards ? transformer.ConvertBack(p.point) : transformer.Convert(p.point);
            } catch (const ZonePrefixError& e) {
                return where + "Y 带号与 " + std::string(sourceName) + " 的带号 " +
                       std::to_string(e.expectedZone()) + " 不符";
            } catch (const ZoneEastingError& e) {
                return where + ZoneEastingMessage(e);
            } catch (const GeoidError& e) {
                return where + e.NamedFor(p.name);
            } catch (const ArithmeticError&) {
                return where +
                       "无法转换（点不在坐标系的有效范围内：纬度超出±90°或离中央子午线超过35°）";
            }
            // The hull is tested on the point in the local grid: the input when going backwards,
            // the converted point going forwards.
            if (const auto warning =
                    transformer.HullWarning(p.name, backwards ? p.point : converted)) {
                out.warnings.push_back(*warning);
            }
            // Appended in input order, so output i belongs to input i.
            out.points.push_back(converted);
        }
    } catch (const ArithmeticError& e) {
        return std::string("坐标系无法使用：") + e.what();
    }
    return out;
}

}  // namespace wayfrel
