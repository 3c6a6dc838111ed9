/*
 * Finds the single coordinate system that the main window's plane points stand on and moves GIS
 * layer points given on such a system to WGS-84. PlaneSystemInForce chooses the system from the
 * settings or returns a message explaining why none exists; its result is the kind of system
 * LayerPointsOnSystem takes. LayerPointsOnSystem checks geographic ranges itself, then hands the
 * points to CheckSystemInput and RunSystemTransformation with a plain system-to-WGS-84
 * transformation, prefixing their messages with the file's shown name.
 */
#include "run/layer_points.h"

#include <charconv>
#include <cmath>

#include "geodesy/transformation.h"
#include "geodesy/wgs84_to_plane.h"
#include "run/system_transform_run.h"
#include "text/system_point_list.h"

namespace wayfrel {
namespace {

// to_chars without a format gives the shortest text that reads back as the same double; 32
// characters hold any double's such text.
std::string Shortest(double value) {
    char text[32];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

}  // namespace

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
    // Without Lo, the meridian is chosen per point, so the points share no single system.
    if (settings.meridian != MeridianChoice::kLo) {
        return std::string("中央子午线按各点的带号选取，没有一个坐标系：请选“取Lo框的值”");
    }
    // Lo and the shift are read and checked as the way back reads them; a bad value returns its
    // message.
    const auto reverse = ReverseSettingsFor(settings);
    if (const auto* message = std::get_if<std::string>(&reverse)) {
        return *message;
    }
    const ReverseParameters& p = std::get<ReverseSettings>(reverse).parameters;
    GaussKrugerProjection projection;
    // A missing Lo gives meridian 0; the shift and rotations become the system's toWgs84
    // parameters.
    projection.centralMeridian = PackedToDegrees(p.lo.value_or(0.0));
    system.projection = projection;
    system.toWgs84 = {p.dx, p.dy, p.dz, p.rx, p.ry, p.rz, p.ppm};
    return system;
}

std::variant<std::vector<WgsPoint>, std::string> LayerPointsOnSystem(
    const std::vector<GisInputPoint>& points, const CoordinateSystem& system, double assumedHeight,
    std::string_view shown, std::string_view systemName) {
    std::vector<SystemListPoint> given;
    given.reserve(points.size());
    for (const GisInputPoint& point : points) {
        // Degrees are checked by their reader elsewhere; here, as read from
        // the layer, by their ranges.
        if (system.IsGeographic() &&
            !(std::abs(point.latitude) <= 90.0 && std::abs(point.longitude) <= 360.0)) {
            return "“" + std::string(shown) + "”第" + std::to_string(point.feature) +
                   "个要素（点“" + point.name + "”）的坐标不是经纬度：北 " +
                   Shortest(point.latitude) + "，东 " + Shortest(point.longitude);
        }
        // A missing height is filled with assumedHeight for the transform, and a flag records that
        // none was given; the shortest texts serve as the point's typed fields in messages.
        given.push_back({point.name,
                         {point.latitude, point.longitude, point.height.value_or(assumedHeight)},
                         point.feature,
                         point.height.has_value(),
                         {point.name, Shortest(point.latitude), Shortest(point.longitude)}});
    }
    // The run transform makes, with its checks (X and Y swapped, the zone).
    const Transformation toWgs84{{}, system, StandardSystem(Datum::kWgs84), {}, {}};
    if (const auto problem = CheckSystemInput(given, toWgs84, false)) {
        return "“" + std::string(shown) + "”" + *problem;
    }
    const auto run = RunSystemTransformation(given, toWgs84, false, systemName);
    if (const auto* message = std::get_if<std::string>(&run)) {
        return "“" + std::string(shown) + "”" + *message;
    }
    const std::vector<SystemPoint>& moved = std::get<SystemRunOutput>(run).points;
    std::vector<WgsPoint> out;
    out.reserve(points.size());
    // The moved points are in the same order as the input, so index i pairs them; a point given
    // without a height gets none back, although it was moved at assumedHeight.
    for (std::size_t i = 0; i < points.size(); ++i) {
        out.push_back({points[i].name, moved[i].x, moved[i].y,
                       points[i].height ? std::optional<double>(moved[i].h) : std::nullopt});
    }
    return out;
}

}  // namespace wayfrel
