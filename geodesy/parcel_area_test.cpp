/*
 * Tests the parcel area functions. The trapezoid series is checked against a closed-form zone
 * area, and plane and series ring areas against hand figures and GeographicLib's geodesic polygon
 * across several zones. The shoelace edge cases are tested too. Each case sits in a 3° CGCS2000
 * zone with the zone number written in front of the easting, and a table of the figures is printed
 * beside the checks.
 */
#include "geodesy/parcel_area.h"

#include <gtest/gtest.h>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/PolygonArea.hpp>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "geodesy/coordinate_system.h"
#include "geodesy/system_projection.h"

namespace wayfrel {
namespace {

// A 3° zone centred on meridian 3·zone, so zone 38 is centred on 114°E. With zonePrefix set to the
// zone, eastings carry the zone number, as place() writes them.
CoordinateSystem Zone3(Datum datum, int zone) {
    CoordinateSystem system = StandardSystem(datum);
    GaussKrugerProjection p;
    p.zoneWidth = 3;
    p.zoneNumber = zone;
    p.centralMeridian = 3.0 * zone;
    p.zonePrefix = zone;
    system.projection = p;
    return system;
}

// The geodesic polygon through the same corners (GeographicLib, exact to
// round-off).
double GeodesicArea(const std::vector<PlaneCorner>& ring, const SystemProjection& projection) {
    const SystemEllipsoid e = EllipsoidOf(projection.system());
    // GeographicLib takes the flattening, hence the reciprocal.
    const GeographicLib::Geodesic geodesic(e.a, 1.0 / e.inverseFlattening);
    GeographicLib::PolygonArea polygon(geodesic);
    for (const PlaneCorner& c : ring) {
        const GeodeticPoint g = projection.ToGeodetic({c.x, c.y, 0.0});
        polygon.AddPoint(g.latitude, g.longitude);
    }
    double perimeter = 0.0, area = 0.0;
    // Without reversal and with the signed area, so the result is signed by direction. The
    // absolute value matches RingEllipsoidalArea.
    polygon.Compute(false, true, perimeter, area);
    return std::abs(area);
}

// The closed form of the area between the equator and latitude b over a
// longitude difference dl: b²·dl·[sin b / (2(1 − e² sin² b)) + atanh(e sin b)/(2e)].
double ZoneArea(double b, double dl, double a, double rf) {
    // The closed form divides by e, so the ellipsoid must not be a sphere.
    const double f = 1.0 / rf, e2 = f * (2 - f), e = std::sqrt(e2), bb = a * (1 - f);
    const double s = std::sin(b);
    return bb * bb * dl * (s / (2 * (1 - e2 * s * s)) + std::atanh(e * s) / (2 * e));
}

TEST(ParcelArea, TrapezoidSeriesAgainstTheClosedForm) {
    constexpr double kRad = std::numbers::pi / 180.0;
    const SystemEllipsoid e = EllipsoidOf(StandardSystem(Datum::kCgcs2000));
    // A map sheet of 1°×1°, a 1′×1′ cell, a sliver of 1″, and 20° to 50°.
    const struct {
        double b1, b2, dl;
    } cells[] = {
        {30, 31, 1}, {40, 40 + 1 / 60.0, 1 / 60.0}, {35, 35 + 1 / 3600.0, 1 / 3600.0}, {20, 50, 6}};
    for (const auto& c : cells) {
        // The difference of two zone areas from the equator is the exact trapezoid between b1 and
        // b2.
        const double exact = ZoneArea(c.b2 * kRad, c.dl * kRad, e.a, e.inverseFlattening) -
                             ZoneArea(c.b1 * kRad, c.dl * kRad, e.a, e.inverseFlattening);
        const double series =
            TrapezoidArea(c.b1 * kRad, c.b2 * kRad, c.dl * kRad, e.a, e.inverseFlattening);
        // Allows 1e-10 of the area plus 1e-6 m², just above the series' truncation.
        EXPECT_NEAR(series, exact, 1e-10 * exact + 1e-6) << c.b1;
    }
}

// The area cases: the plane figure by hand, the land-survey series and
// GeographicLib's geodesic polygon through the same corners.
TEST(ParcelArea, CasesAgainstGeographicLib) {
    struct Case {
        std::string what;
        int zone;
        // y0 is the easting within the zone. place() adds zone·10⁶.
        double x0, y0;                   // the first corner, Y without the zone
        std::vector<PlaneCorner> outer;  // offsets from the first corner, m
        std::vector<PlaneCorner> hole;
        double plane;  // by hand, m²
    };
    const std::vector<Case> cases = {
        {"1 m 正方形", 38, 3500000, 450000, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {}, 1.0},
        {"35×35.26 m 矩形",
         38,
         3500000,
         450000,
         {{0, 0}, {0, 35}, {-35.26, 35}, {-35.26, 0}},
         {},
         1234.1},
        {"三角形", 38, 3500000, 450000, {{0, 0}, {0, 300}, {200, 0}}, {}, 30000.0},
        {"带孔地块",
         38,
         3501000,
         450000,
         {{0, 0}, {0, 80}, {-100, 80}, {-100, 0}},
         {{-40, 30}, {-40, 40}, {-60, 40}, {-60, 30}},
         7800.0},
        {"1 km×0.5 km",
         39,
         3300000,
         380000,
         {{0, 0}, {1000, 0}, {1000, 500}, {0, 500}},
         {},
         500000.0},
        {"10 km 地块",
         38,
         3500000,
         440000,
         {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}},
         {},
         1e8},
        {"10 km 地块（离中央子午线140 km）",
         40,
         3500000,
         360000,
         {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}},
         {},
         1e8},
        {"10 km 菱形",
         38,
         3500000,
         440000,
         {{0, 0}, {5000, 5000}, {0, 10000}, {-5000, 5000}},
         {},
         5e7},
        {"100 m 菱形", 38, 3500000, 440000, {{0, 0}, {50, 50}, {0, 100}, {-50, 50}}, {}, 5000},
        {"1 km 菱形", 38, 3500000, 440000, {{0, 0}, {500, 500}, {0, 1000}, {-500, 500}}, {}, 5e5},
    };
    std::vector<Case> all = cases;
    // Zones 25, 30, 35, 40 and 45. Those below 35 sit at 4500 km north. The quadrilateral's
    // shoelace sum is 0 + 3 000 000 + 7 500 000 + 0 = 10 500 000, half of which is the 5 250 000
    // m² expected.
    for (int zone = 25; zone <= 45; zone += 5) {
        // 4500 km north is 40.6°, 3300 km 29.8°.
        all.push_back({"带" + std::to_string(zone),
                       zone,
                       zone < 35 ? 4500000.0 : 3300000.0,
                       420000,
                       {{0, 0}, {0, 2000}, {-1500, 2500}, {-3000, 0}},
                       {},
                       5250000.0});
    }
    std::printf("%-34s %16s %16s %16s %12s\n", "case", "plane m2", "series m2", "geodesic m2",
                "diff m2");
    double worst = 0.0;
    for (const Case& c : all) {
        const SystemProjection projection(Zone3(Datum::kCgcs2000, c.zone));
        const auto place = [&](std::vector<PlaneCorner> ring) {
            for (PlaneCorner& p : ring) {
                // For example zone 38, y0 = 450000 and offset 35 give 38450035.
                p = {c.x0 + p.x, c.zone * 1e6 + c.y0 + p.y};
            }
            return ring;
        };
        const std::vector<PlaneCorner> outer = place(c.outer), hole = place(c.hole);
        double plane = RingPlaneArea(outer), series = RingEllipsoidalArea(outer, projection),
               geodesic = GeodesicArea(outer, projection);
        if (!hole.empty()) {
            // A hole is taken off all three figures alike, so their comparison still holds.
            plane -= RingPlaneArea(hole);
            series -= RingEllipsoidalArea(hole, projection);
            geodesic -= GeodesicArea(hole, projection);
        }
        const double diff = series - geodesic;
        // Only printed, never checked. Each case is checked against its own tolerance below.
        worst = std::max(worst, std::abs(diff) / geodesic);
        std::printf("%-34s %16.4f %16.4f %16.4f %12.6f\n", c.what.c_str(), plane, series, geodesic,
                    diff);
        // The bound RingPlaneArea states: 10⁻⁹ of the area plus 10⁻⁸ m².
        EXPECT_NEAR(plane, c.plane, 1e-9 * c.plane + 1e-8) << c.what;
        // The plane's straight side is not quite the geodesic: a 3 km side 80 km
        // from the meridian bows by 2 mm; the rest is round-off.
        EXPECT_NEAR(series, geodesic, 5e-7 * geodesic + 2e-3) << c.what;
        // The plane enlarges by the scale squared: (1 + y²/2R²)² ≈ 1 + y²/R².
        double y = 0.0;
        for (const PlaneCorner& p : c.outer) {
            // The mean distance from the false easting 500000, built from the unprefixed offsets.
            // For the 140 km case the mean offset is 5000, so y = 360000 + 5000 − 500000 =
            // −135000, and y²/R² ≈ 4.49·10⁻⁴.
            y += (c.y0 + p.y - 500000.0) / static_cast<double>(c.outer.size());
        }
        EXPECT_NEAR(plane / series - 1.0, y * y / (6371000.0 * 6371000.0), 2e-5) << c.what;
    }
    std::printf("worst relative difference series/geodesic: %.3g\n", worst);
}

TEST(ParcelArea, ShoelaceDirectionAndClosingPoint) {
    // With x north and y east this ring runs east, south, then west, which is clockwise on the
    // map.
    const std::vector<PlaneCorner> clockwise = {{0, 0}, {0, 10}, {-5, 10}, {-5, 0}};
    // The same rectangle in the opposite direction, with the first corner repeated at the end.
    const std::vector<PlaneCorner> closed = {{0, 0}, {-5, 0}, {-5, 10}, {0, 10}, {0, 0}};
    EXPECT_DOUBLE_EQ(RingPlaneArea(clockwise), 50.0);
    EXPECT_DOUBLE_EQ(RingPlaneArea(closed), 50.0);
    // Two corners fall under the three-corner guard and give exactly 0.
    EXPECT_EQ(RingPlaneArea(std::vector<PlaneCorner>{{0, 0}, {1, 1}}), 0.0);
    // 10000 / (10000/15) = 15 mu per hectare.
    EXPECT_DOUBLE_EQ(kSquareMetresPerHectare / kSquareMetresPerMu, 15.0);
}

}  // namespace
}  // namespace wayfrel
