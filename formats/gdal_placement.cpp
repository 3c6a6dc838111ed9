/*
 * Compares two routes to WGS-84 for the same points and reports how far apart they land. One route
 * is Wayfrel's own Transformer chain from `system`; the other is PROJ, going through the spatial
 * reference a written file declares. Each point is first rounded to the digits a file holds, and
 * both routes take the rounded values. The result is the largest geodesic distance between the two
 * outcomes, or infinity when either route fails.
 */
#include "formats/gdal_placement.h"

#include <ogr_spatialref.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "geodesy/geodesic_distance.h"
#include "geodesy/transformation.h"

namespace wayfrel {
namespace {

// Lets std::unique_ptr release a transformation made by OGRCreateCoordinateTransformation through
// GDAL's own DestroyCT.
struct TransformDeleter {
    void operator()(OGRCoordinateTransformation* t) const {
        OGRCoordinateTransformation::DestroyCT(t);
    }
};

// `value` with `decimals` decimals, read back (the digits the file holds).
double AsWritten(double value, int decimals) {
    // Formats in fixed notation and parses the text back, so 1.23456 with 3 decimals yields 1.235,
    // the value a reader of the file gets.
    char text[400];
    const auto printed =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    double back = 0.0;
    std::from_chars(text, printed.ptr, back);
    return back;
}

}  // namespace

double LargestDrift(const CoordinateSystem& system, const OGRSpatialReference& declared,
                    const std::vector<GisPoint>& points, int decimals) {
    // Every failure returns infinity, so a caller comparing the drift against a tolerance sees it
    // as out of range.
    constexpr double kNowhere = std::numeric_limits<double>::infinity();
    CoordinateSystem own = system;
    if (own.projection) {
        own.projection->zonePrefix = 0;  // the false easting holds it already
    }
    Transformation chain;
    chain.source = own;
    chain.target = StandardSystem(Datum::kWgs84);
    const Transformer transformer(chain);

    // EPSG:4326, as a GIS user asks for WGS-84 (PROJ may pick another way to a
    // WGS-84 it knows by name only).
    OGRSpatialReference wgs84;
    if (wgs84.importFromEPSG(4326) != OGRERR_NONE) {
        return kNowhere;
    }
    // With traditional GIS order PROJ takes x from `east` and y from `north` and writes longitude
    // back into `east` and latitude into `north`.
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRSpatialReference from(declared);
    from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const std::unique_ptr<OGRCoordinateTransformation, TransformDeleter> proj(
        OGRCreateCoordinateTransformation(&from, &wgs84));
    if (!proj) {
        return kNowhere;
    }
    // PROJ takes the points at once: one call instead of one per point.
    std::vector<SystemPoint> written;
    std::vector<double> east, north, h;
    written.reserve(points.size());
    for (const GisPoint& point : points) {
        written.push_back(
            {AsWritten(point.x, decimals), AsWritten(point.y, decimals), AsWritten(point.h, 3)});
        north.push_back(written.back().x);
        east.push_back(written.back().y);
        h.push_back(written.back().h);
    }
    std::vector<int> ok(points.size(), 0);
    // With no points the transform is skipped, and the empty loop leaves the drift at 0.
    if (!points.empty() && !proj->Transform(static_cast<int>(points.size()), east.data(),
                                            north.data(), h.data(), nullptr, ok.data())) {
        return kNowhere;
    }
    double largest = 0.0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        SystemPoint ours;
        try {
            ours = transformer.Convert(written[i]);
        } catch (const std::exception&) {
            return kNowhere;
        }
        const double distance = Wgs84GeodesicDistance(ours.x, ours.y, north[i], east[i]);
        // A point PROJ flagged as failed yields infinity even though a distance was computed for
        // it.
        if (ok[i] == 0 || !std::isfinite(distance)) {
            return kNowhere;
        }
        largest = std::max(largest, distance);
    }
    return largest;
}

}  // namespace wayfrel
