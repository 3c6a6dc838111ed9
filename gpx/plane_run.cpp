/*
 * Converts a span of WGS-84 points to plane coordinates with a single Wgs84ToPlane. It turns
 * ZoneNumberError and ArithmeticError into PlaneRunError carrying the point's 0-based index, so
 * any failure throws and leaves no partial output. Distinct central meridians are kept in order of
 * first appearance, and name, x, y and h rows are formatted through FormatPlaneRows.
 */
#include "plane_run.h"

#include <algorithm>

#include "geodesy/arithmetic_error.h"

namespace wayfrel {

PlaneRunOutput RunToPlane(std::span<const WgsPoint> points, const Ellipsoid& local,
                          const ReverseParameters& parameters, double defaultHeight,
                          PlaneFormat format) {
    std::unique_ptr<Wgs84ToPlane> projection;
    try {
        // A bad meridian fails here, before any point is converted, and is reported against index
        // 0.
        projection = std::make_unique<Wgs84ToPlane>(local, parameters);
    } catch (const ZoneNumberError&) {
        throw PlaneRunError(0, "中央子午线没有3°带或6°带带号，无法加带号");
    } catch (const ArithmeticError&) {
        throw PlaneRunError(0, "中央子午线无法换算");
    }
    PlaneRunOutput output;
    std::vector<PlaneCoordinates> planes;
    planes.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const WgsPoint& point = points[i];
        const std::string named = "第" + std::to_string(i + 1) + "个点“" + point.name + "”";
        try {
            // A point without a height uses defaultHeight.
            planes.push_back(projection->Convert(point.latitude, point.longitude,
                                                 point.height.value_or(defaultHeight)));
        } catch (const ZoneNumberError&) {
            throw PlaneRunError(i, named + "所在的带没有3°带或6°带带号，无法加带号");
        } catch (const ArithmeticError&) {
            throw PlaneRunError(i, named + "无法换算（离中央子午线太远或坐标无效）");
        }
        // Automatic zones can give several meridians, for example 111 and 114; each one is stored
        // once.
        const double meridian = planes.back().meridian;
        if (std::find(output.meridians.begin(), output.meridians.end(), meridian) ==
            output.meridians.end()) {
            output.meridians.push_back(meridian);
        }
    }
    std::vector<PlaneRow> rows;
    rows.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        rows.push_back({points[i].name, planes[i].x, planes[i].y, planes[i].h});
    }
    output.text = FormatPlaneRows(rows, format);
    output.pointCount = points.size();
    output.coordinates = std::move(planes);
    return output;
}

}  // namespace wayfrel
