/*
 * Converts a point list in a grid back through a Transformation's chain to build a GPX.
 * ReadSystemPointList reads the text, and the points are passed to the span overload. That
 * overload converts each point with ConvertBack and adds it both to a GpxDocumentBuilder and to a
 * run output recording where its name sits in a cleaned list. RunsFromGps tells when a
 * transformation goes from WGS-84 geographic to a plane grid. ZoneEastingMessage words a
 * zone-easting error for the transform run.
 */
#include "transformation_run.h"

#include <cstdio>

#include "formats/gpx_document.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/geoid_grid.h"
#include "text/system_point_list.h"

namespace wayfrel {

bool RunsFromGps(const Transformation& t) {
    // True only for a geographic source on the WGS-84 datum and a non-geographic target.
    return t.source.IsGeographic() && SameDatum(t.source, StandardSystem(Datum::kWgs84)) &&
           !t.target.IsGeographic();
}

std::variant<GpsRunThrough, std::string> GenerateGpxThrough(std::string_view listText,
                                                            const Transformation& t,
                                                            double defaultHeight) {
    const auto list = ReadSystemPointList(listText, false);
    if (const auto* error = std::get_if<SystemListError>(&list)) {
        return error->message;
    }
    std::vector<SourcePoint> points;
    for (const SystemListPoint& p : std::get<std::vector<SystemListPoint>>(list)) {
        points.push_back({p.name, p.line, p.point.x, p.point.y,
                          p.hasHeight ? std::optional<double>(p.point.h) : std::nullopt});
    }
    return GenerateGpxThrough(points, t, defaultHeight);
}

std::variant<GpsRunThrough, std::string> GenerateGpxThrough(std::span<const SourcePoint> points,
                                                            const Transformation& t,
                                                            double defaultHeight) {
    // An empty list is refused before the chain is built.
    if (points.empty()) {
        return std::string("没有可转换的点");
    }
    GpsRunThrough out;
    GpxDocumentBuilder document(points.size(), 0);
    try {
        const Transformer chain(t);
        for (const SourcePoint& p : points) {
            // A point without a height takes `defaultHeight`, e.g. 0.0 when the caller passes
            // that.
            const SystemPoint local{p.first, p.second, p.h.value_or(defaultHeight)};
            if (const auto warning = chain.HullWarning(p.name, local)) {
                out.warnings.push_back(*warning);
            }
            SystemPoint gps;
            try {
                // ConvertBack goes from the target grid to the source; the result's x and y are
                // stored below as latitude and longitude.
                gps = chain.ConvertBack(local);
            } catch (const GeoidError& e) {
                return "第" + std::to_string(p.row) + "行：" + e.NamedFor(p.name);
            } catch (const ArithmeticError&) {
                return "第" + std::to_string(p.row) + "行“" + p.name +
                       "”：无法换算（点不在坐标系的有效范围内）";
            }
            RunPoint point;
            point.latitude = gps.x;
            point.longitude = gps.y;
            point.x = p.first;
            point.y = p.second;
            // nameBegin and nameSize locate the name inside cleanedList, each name followed by
            // "\r\n". Names "A" and "BC" give "A\r\nBC\r\n" with nameBegin 0 and 3.
            point.nameBegin = out.output.cleanedList.size();
            point.nameSize = p.name.size();
            out.output.cleanedList += p.name + "\r\n";
            out.output.points.push_back(point);
            out.heights.push_back(gps.h);
            document.AddPoint(gps.x, gps.y, p.name);
        }
    } catch (const ArithmeticError& e) {
        return std::string("转换无法使用：") + e.what();
    }
    // front() and back() have an element because an empty span returned earlier.
    out.output.firstName = points.front().name;
    out.output.lastName = points.back().name;
    // Finish takes the builder as an rvalue; the builder is not used after it.
    out.output.document = std::move(document).Finish(out.output.firstName, out.output.lastName);
    out.output.system = Datum::kWgs84;
    return out;
}

std::string ZoneEastingMessage(const ZoneEastingError& error) {
    char easting[64];
    // The easting is written in metres to three decimals: 1234567.8 gives "1234567.800".
    std::snprintf(easting, sizeof easting, "%.3f", error.easting());
    return std::string("在目标坐标系中东坐标（不含带号）为") + easting +
           " m，不在0至1000 km之间，前面写不下带号" + std::to_string(error.zone()) +
           "（写上会读成另一个带的点）；不写带号请在坐标系中加 prefix=no";
}

}  // namespace wayfrel
