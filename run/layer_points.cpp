#include "run/layer_points.h"

#include "geodesy/arithmetic_error.h"
#include "geodesy/transformation.h"
#include "geodesy/wgs84_to_plane.h"

namespace wayfrel {

std::variant<CoordinateSystem, std::string> PlaneSystemInForce(const ConversionSettings& settings) {
    if (settings.transformation) {
        if (settings.transformation->HasLocalModel()) {
            return std::string("生效的转换含本地模型（四参数或高程拟合），本地坐标没有坐标系");
        }
        return settings.transformation->target;
    }
    if (settings.system) {
        return *settings.system;
    }
    CoordinateSystem system = StandardSystem(settings.datum);
    if (settings.datum == Datum::kWgs84) {
        return system;
    }
    if (settings.meridian != MeridianChoice::kLo) {
        return std::string("中央子午线按各点的带号选取，没有一个坐标系：请选“取Lo框的值”");
    }
    const auto reverse = ReverseSettingsFor(settings);
    if (const auto* message = std::get_if<std::string>(&reverse)) {
        return *message;
    }
    const ReverseParameters& p = std::get<ReverseSettings>(reverse).parameters;
    GaussKrugerProjection projection;
    projection.centralMeridian = PackedToDegrees(p.lo.value_or(0.0));
    system.projection = projection;
    system.toWgs84 = {p.dx, p.dy, p.dz, p.rx, p.ry, p.rz, p.ppm};
    return system;
}

std::variant<std::vector<WgsPoint>, std::string> LayerPointsOnSystem(
    const std::vector<GisInputPoint>& points, const CoordinateSystem& system, double assumedHeight,
    std::string_view shown) {
    std::vector<WgsPoint> out;
    out.reserve(points.size());
    try {
        const Transformer toWgs84({{}, system, StandardSystem(Datum::kWgs84), {}, {}});
        for (const GisInputPoint& point : points) {
            try {
                const SystemPoint wgs = toWgs84.Convert(
                    {point.latitude, point.longitude, point.height.value_or(assumedHeight)});
                out.push_back({point.name, wgs.x, wgs.y,
                               point.height ? std::optional<double>(wgs.h) : std::nullopt});
            } catch (const ArithmeticError& error) {
                return "“" + std::string(shown) + "”第" + std::to_string(point.feature) +
                       "个要素（点“" + point.name + "”）在所给坐标系中无法换算：" + error.what();
            }
        }
    } catch (const ArithmeticError& error) {
        return std::string("坐标系无法使用：") + error.what();
    }
    return out;
}

}  // namespace wayfrel
