// The geoid model in the chain: a system's normal heights, and remove-restore
// under a height fit, on a simulated hilly site.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "geoid_grid.h"
#include "system_projection.h"
#include "transformation.h"
#include "transformation_solution.h"

namespace wayfrel {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A 1′ grid over 31.4–31.8° N, 113.9–114.3° E with short-wavelength structure
// (some ±0.5 m over 5–8 km), as a regional model has and a quadratic cannot.
std::shared_ptr<const GeoidGrid> SiteModel() {
    auto grid = std::make_shared<GeoidGrid>();
    grid->name = "site.gtx";
    grid->south = 31.4;
    grid->west = 113.9;
    grid->latitudeStep = grid->longitudeStep = 1.0 / 60.0;
    grid->rows = 25;
    grid->columns = 25;
    for (int r = 0; r < grid->rows; ++r) {
        for (int c = 0; c < grid->columns; ++c) {
            const double north = r * 1.852, east = c * 1.58;  // km
            grid->values.push_back(static_cast<float>(
                -12.0 + 0.3 * std::sin(2 * kPi * north / 8.0) * std::cos(2 * kPi * east / 6.0) +
                0.2 * std::sin(2 * kPi * (north + east) / 5.0)));
        }
    }
    return grid;
}

GeoidModel Model(std::shared_ptr<const GeoidGrid> grid) {
    GeoidModel m;
    m.spelling = grid->name;
    m.grid = std::move(grid);
    return m;
}

CoordinateSystem Zone38() {
    CoordinateSystem s = StandardSystem(Datum::kCgcs2000);
    GaussKrugerProjection p;
    p.centralMeridian = 114.0;
    p.zoneWidth = 3;
    p.zoneNumber = 38;
    p.zonePrefix = 38;
    s.projection = p;
    return s;
}

TEST(GeoidChain, GeoidPlusPlaneRecoversAHillySiteWhereAQuadraticAloneDoesNot) {
    const auto grid = SiteModel();
    const CoordinateSystem wgs84 = StandardSystem(Datum::kWgs84);
    const CoordinateSystem zone = Zone38();
    const SystemProjection projection(zone);
    // The true anomaly: the model plus the 1985 datum's offset (0.3 m), a tilt
    // (2 cm/km to the north-east) and what the model misses (3 mm).
    const double north0 = 3496000.0, east0 = 38500000.0;
    const auto truth = [&](const GeodeticPoint& g, double x, double y) {
        const double n = (x - north0) / 1000.0, e = (y - east0) / 1000.0;
        return GeoidHeight(*grid, "", g.latitude, g.longitude) + 0.3 + 0.014 * n + 0.014 * e +
               0.003 * std::sin(2 * kPi * n / 15.0);
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<double> across(-10000.0, 10000.0), terrain(100.0, 900.0);
    std::vector<SystemCommonPoint> control;
    std::vector<std::pair<SystemPoint, SystemPoint>> held;  // GPS, local
    for (int i = 0; i < 60; ++i) {
        const double x = north0 + across(random), y = east0 + across(random);
        const double H = terrain(random);
        GeodeticPoint g = projection.ToGeodetic({x, y, 0.0});
        const SystemPoint gps{g.latitude, g.longitude, H + truth(g, x, y)};
        const SystemPoint local{x, y - 38e6, H};
        if (i < 12) {
            std::string name = std::to_string(i);
            name.insert(0, 1, 'K');
            control.push_back({name, gps, local, true});
        } else {
            held.push_back({gps, local});
        }
    }
    const auto worst = [&](const TransformationSolveOptions& options) {
        const TransformationSolution solved = SolveTransformation(wgs84, zone, control, options);
        const Transformer chain(solved.transformation);
        double out = 0.0;
        for (const auto& [gps, local] : held) {
            const SystemPoint got = chain.Convert(gps);
            out = std::max(out, std::fabs(got.h - local.h));
            // And back: h = H + ζ closes.
            EXPECT_NEAR(chain.ConvertBack(got).h, gps.h, 1e-6);
        }
        return out;
    };
    TransformationSolveOptions geoidPlane{
        TransformationModel::kFour, HeightFitKind::kPlane, {}, Model(grid)};
    TransformationSolveOptions quadratic{
        TransformationModel::kFour, HeightFitKind::kQuadratic, {}, {}};
    const double withGeoid = worst(geoidPlane);
    const double alone = worst(quadratic);
    std::printf("held-out points (48): geoid+plane worst %.4f m, quadratic alone worst %.4f m\n",
                withGeoid, alone);
    EXPECT_LT(withGeoid, 0.01);
    EXPECT_GT(alone, 0.05);
}

TEST(GeoidChain, ASystemWithAGeoidHoldsNormalHeights) {
    const auto grid = SiteModel();
    CoordinateSystem normal = Zone38();
    normal.geoid = Model(grid);
    const CoordinateSystem wgs84 = StandardSystem(Datum::kWgs84);
    const Transformer toGps(Transformation{"", normal, wgs84, std::nullopt, {}});
    const SystemPoint local{3496000.0, 38503000.0, 250.0};
    const SystemPoint gps = toGps.Convert(local);
    const double zeta = GeoidHeight(*grid, "", gps.x, gps.y);
    // h = H + ζ; the earth-centred point then goes from CGCS2000's ellipsoid to
    // WGS-84's, which moves the height by some 0.03 mm here.
    EXPECT_NEAR(gps.h, 250.0 + zeta, 1e-4);
    const SystemPoint back = toGps.ConvertBack(gps);
    EXPECT_NEAR(back.x, local.x, 1e-6);
    EXPECT_NEAR(back.y, local.y, 1e-6);
    EXPECT_NEAR(back.h, local.h, 1e-8);
    // Beijing-1954 with a geoid to CGCS2000 without: the shift moves the point
    // ~100 m, ζ is taken where the point is on WGS-84.
    CoordinateSystem bj54 = Zone38();
    bj54 = StandardSystem(Datum::kBeijing1954);
    bj54.projection = Zone38().projection;
    bj54.toWgs84 = {15.8, -154.4, -82.3, 0, 0, 0, 0};
    bj54.geoid = Model(grid);
    const Transformer between(Transformation{"", bj54, Zone38(), std::nullopt, {}});
    const SystemPoint there = between.Convert(local);
    EXPECT_NEAR(between.ConvertBack(there).h, local.h, 1e-6);
    // A point off the grid is refused by name, through the chain.
    try {
        toGps.Convert({3396000.0, 38503000.0, 250.0});
        ADD_FAILURE() << "no refusal";
    } catch (const GeoidError& e) {
        EXPECT_EQ(e.NamedFor("P9").rfind("点“P9”（B=30.", 0), 0u) << e.NamedFor("P9");
        EXPECT_NE(std::string(e.what()).find("site.gtx"), std::string::npos);
    }
}

}  // namespace
}  // namespace wayfrel
