/*
 * Tests SolveTransformation by building common points with a known chain: a Transformation whose
 * shift, four parameters and height fit are set by hand. Each test solves from those points and
 * checks that the solved chain lands on them and that ConvertBack returns to the source. Zone
 * builds a 3-degree Gauss-Krüger system on a datum, with or without the zone number in front of
 * the easting. Surface fills a HeightFit with given coefficients about a centre. Further tests
 * cover the 3+4 and 7+4 models, the refusal of a plane-based model on a geographic target, and the
 * hull warning for a far point.
 */
#include "geodesy/transformation_solution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geodesy/arithmetic_error.h"

namespace wayfrel {
namespace {

// Zone zone3 of 3-degree width has its central meridian at 3·zone3 degrees, so 38 gives 114°E.
// With prefix the easting carries zone3·10⁶ in front (38 000 000 m); without it the easting is
// plain, near 500 000 m.
CoordinateSystem Zone(Datum datum, int zone3, bool prefix) {
    CoordinateSystem s = StandardSystem(datum);
    s.projection = GaussKrugerProjection{};
    s.projection->centralMeridian = 3.0 * zone3;
    s.projection->zoneWidth = 3;
    s.projection->zoneNumber = zone3;
    s.projection->zonePrefix = prefix ? zone3 : 0;
    return s;
}

// A quadratic anomaly surface about (n0, e0): c in m, m/km, m/km².
HeightFit Surface(HeightFitKind kind, PlanePoint centre, std::array<double, 6> c) {
    HeightFit fit;
    fit.kind = kind;
    fit.centroid = centre;
    fit.coefficients = c;
    return fit;
}

// Each case's truth has a shift only for the 3 and 7 models and four parameters only for the 4
// model, so the solved transformation must carry exactly those parts, which the ASSERT_EQs below
// check.
struct Case {
    const char* label;
    CoordinateSystem source;
    CoordinateSystem target;
    TransformationModel model;
    std::optional<SevenParameters> shift;  // the truth's direct part
    std::optional<FourParameters> four;
    std::optional<HeightFitKind> kind;
    std::array<double, 6> anomaly;
};

// Common points made by the chain itself from known parts: solving gives the
// parts back, and the solved chain takes every point GPS → local → GPS.
TEST(SolveTransformation, RecoversKnownPartsAndRoundTrips) {
    const CoordinateSystem gps = StandardSystem(Datum::kWgs84);
    const CoordinateSystem bj54 = Zone(Datum::kBeijing1954, 38, true);
    const Case cases[] = {
        {"4, GPS to the CGCS2000 zone, quadratic anomaly",
         gps,
         Zone(Datum::kCgcs2000, 38, true),
         TransformationModel::kFour,
         std::nullopt,
         FourParameters{-3350.1, 1210.4, 95.0, 23.0},
         HeightFitKind::kQuadratic,
         {-12.0, 0.01, -0.02, 0.001, -0.0005, 0.002}},
        {"4, GPS to Beijing-1954 without zone numbers, plane anomaly",
         gps,
         Zone(Datum::kBeijing1954, 37, false),
         TransformationModel::kFour,
         std::nullopt,
         FourParameters{4.5, -2.25, -180.0, -41.0},
         HeightFitKind::kPlane,
         {25.0, 0.02, 0.03}},
        {"4 without a height fit",
         gps,
         Zone(Datum::kCgcs2000, 38, false),
         TransformationModel::kFour,
         std::nullopt,
         FourParameters{1.0, 2.0, 3.0, 4.0},
         std::nullopt,
         {}},
        {"7 with a height plane",
         bj54,
         Zone(Datum::kCgcs2000, 38, true),
         TransformationModel::kSeven,
         SevenParameters{15.4, -120.7, -80.2, 3.1, -4.2, 7.5, -6.3},
         std::nullopt,
         HeightFitKind::kPlane,
         {-3.0, 0.01, 0.02}},
        {"3 with a constant",
         bj54,
         Zone(Datum::kCgcs2000, 38, true),
         TransformationModel::kThree,
         SevenParameters{15.4, -120.7, -80.2},
         std::nullopt,
         HeightFitKind::kConstant,
         {-3.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The points about 38°E zone's meridian at 31.6°N, within ±3 km.
        Transformation national{"", gps, c.source, std::nullopt, {}};
        const Transformer toSource(national);
        // A fixed seed keeps the nine points the same on every run: ±0.03° in each direction
        // (about ±3 km) and heights of 40 ± 30 m.
        std::mt19937_64 random(22);
        std::uniform_real_distribution<double> offset(-0.03, 0.03);
        std::vector<SystemPoint> sources;
        for (int i = 0; i < 9; ++i) {
            const SystemPoint g{31.6 + offset(random), 114.1 + offset(random),
                                40.0 + 1000.0 * offset(random)};
            sources.push_back(c.source.IsGeographic() ? g : toSource.Convert(g));
        }
        Transformation truth{"", c.source, c.target, c.shift, {}};
        truth.local.plane = c.four;
        if (c.kind) {
            // The centre of the anomaly near the points' local centre.
            const Transformer grid({"", c.source, c.target, c.shift, {}});
            SystemPoint centre = grid.Convert(sources.front());
            centre.y -= c.target.projection->zonePrefix * 1e6;
            const PlanePoint at = c.four ? ApplyFourParameters(*c.four, {centre.x, centre.y})
                                         : PlanePoint{centre.x, centre.y};
            truth.local.height = Surface(*c.kind, at, c.anomaly);
        }
        const Transformer made(truth);
        std::vector<SystemCommonPoint> points;
        for (const SystemPoint& s : sources) {
            // Each target side is exactly what the known chain makes of its source point, so the
            // only residual left after solving is what the solved model cannot express.
            points.push_back({"P", s, made.Convert(s), true});
        }
        // Options are the case's model and height kind, with the default blunder test and no geoid
        // model.
        const TransformationSolution solved =
            SolveTransformation(c.source, c.target, points, {c.model, c.kind, {}});
        const Transformation& t = solved.transformation;
        ASSERT_EQ(t.direct.has_value(), c.shift.has_value());
        // A shift solved from local heights takes up what it can of the
        // anomaly (a constant as a translation along the normal, a tilt as a
        // rotation): its parameters are not the truth's, its residuals say
        // how far the chain lands from the points.
        const double shiftMiss = c.shift ? 5e-3 : 1e-4;
        ASSERT_EQ(t.local.plane.has_value(), c.four.has_value());
        // The solved four parameters must match the truth's to 0.1 mm in the offsets, 0.01
        // arc-second in rotation and 0.01 ppm in scale.
        if (c.four) {
            EXPECT_NEAR(t.local.plane->x0, c.four->x0, 1e-4);
            EXPECT_NEAR(t.local.plane->y0, c.four->y0, 1e-4);
            EXPECT_NEAR(t.local.plane->rotationSeconds, c.four->rotationSeconds, 0.01);
            EXPECT_NEAR(t.local.plane->scalePpm, c.four->scalePpm, 0.01);
        }
        ASSERT_EQ(t.local.height.has_value(), c.kind.has_value());
        const Transformer chain(t);
        for (const SystemCommonPoint& p : points) {
            const SystemPoint local = chain.Convert(p.from);
            EXPECT_NEAR(local.x, p.to.x, shiftMiss);
            EXPECT_NEAR(local.y, p.to.y, shiftMiss);
            EXPECT_NEAR(local.h, p.to.h, shiftMiss);
            const SystemPoint back = chain.ConvertBack(local);
            if (c.source.IsGeographic()) {
                // 1 mm is about 9·10⁻⁹ degrees.
                EXPECT_NEAR(back.x, p.from.x, 1e-10);
                EXPECT_NEAR(back.y, p.from.y, 1e-10);
            } else {
                // Plane coordinates must come back to within a micrometre, the same bound as the
                // height below.
                EXPECT_NEAR(back.x, p.from.x, 1e-6);
                EXPECT_NEAR(back.y, p.from.y, 1e-6);
            }
            EXPECT_NEAR(back.h, p.from.h, 1e-6);
            // Every common point lies inside the hull of the common points, so none of them may
            // draw a warning.
            EXPECT_FALSE(chain.HullWarning(p.name, local));
        }
    }
}

// 7+4: the shift takes what it can of a local grid beside the national one,
// the four parameters the rest; the chain meets the points.
TEST(SolveTransformation, SevenThenFourMeetsTheLocalGrid) {
    const CoordinateSystem bj54 = Zone(Datum::kBeijing1954, 38, true);
    const CoordinateSystem cgcs = Zone(Datum::kCgcs2000, 38, true);
    Transformation truth{
        "", bj54, cgcs, SevenParameters{15.4, -120.7, -80.2, 3.1, -4.2, 7.5, -6.3}, {}};
    truth.local.plane = FourParameters{12.0, -8.0, 4.0, 11.0};
    const Transformer made(truth);
    std::vector<SystemCommonPoint> points;
    for (int i = 0; i < 6; ++i) {
        // Six points on a grid of three northings 1.3 km apart and eastings 0.9 km apart in zone
        // 38, with heights 100–125 m; they are named "1" to "6".
        const SystemPoint from{3500000.0 + 1300.0 * (i % 3), 38450000.0 + 900.0 * i,
                               100.0 + 5.0 * i};
        points.push_back(
            {std::string(1, static_cast<char>('1' + i)), from, made.Convert(from), true});
    }
    // The truth has a seven-parameter shift, yet the 3+4 model must also meet the points to 1 mm.
    // Whatever three parameters leave must therefore be taken up by the four parameters and the
    // height plane.
    for (TransformationModel model :
         {TransformationModel::kThreeFour, TransformationModel::kSevenFour}) {
        const TransformationSolution solved =
            SolveTransformation(bj54, cgcs, points, {model, HeightFitKind::kPlane, {}});
        // Each of the three parts must be solved for these models; the dereferences below depend
        // on it.
        ASSERT_TRUE(solved.shift && solved.plane && solved.height);
        const Transformer chain(solved.transformation);
        for (const SystemCommonPoint& p : points) {
            const SystemPoint local = chain.Convert(p.from);
            EXPECT_NEAR(local.x, p.to.x, 1e-3);
            EXPECT_NEAR(local.y, p.to.y, 1e-3);
            EXPECT_NEAR(local.h, p.to.h, 1e-3);
        }
    }
}

// A four-parameter part or a height fit needs a plane target. The last check shows that a
// Transformer built directly with four parameters to a geographic system throws ArithmeticError
// rather than TransformationSolveError.
TEST(SolveTransformation, RefusesALocalModelOnAGeographicTarget) {
    const CoordinateSystem gps = StandardSystem(Datum::kWgs84);
    const std::vector<SystemCommonPoint> points = {{"A", {31.0, 114.0, 0.0}, {31.0, 114.0, 0.0}}};
    EXPECT_THROW(SolveTransformation(gps, gps, points, {TransformationModel::kFour, {}, {}}),
                 TransformationSolveError);
    EXPECT_THROW(SolveTransformation(gps, gps, points,
                                     {TransformationModel::kThree, HeightFitKind::kConstant, {}}),
                 TransformationSolveError);
    Transformation t{"", gps, gps, std::nullopt, {}};
    t.local.plane = FourParameters{};
    EXPECT_THROW({ const Transformer chain(t); }, ArithmeticError);
}

TEST(SolveTransformation, APointFarOutsideTheHullIsNamed) {
    const CoordinateSystem gps = StandardSystem(Datum::kWgs84);
    const CoordinateSystem zone = Zone(Datum::kCgcs2000, 38, false);
    Transformation truth{"", gps, zone, std::nullopt, {}};
    truth.local.plane = FourParameters{};
    std::vector<SystemCommonPoint> points;
    const Transformer made(truth);
    for (int i = 0; i < 4; ++i) {
        const SystemPoint g{31.6 + 0.01 * (i % 2), 114.1 + 0.01 * (i / 2), 20.0};
        SystemPoint local = made.Convert(g);
        // Lowering each local height by 10 m makes ζ = h − H equal 10 m at every point, which the
        // constant fit recovers. A point at h = 20 m should then come out at H = 10 m.
        local.h -= 10.0;
        points.push_back({std::string(1, static_cast<char>('A' + i)), g, local, true});
    }
    const TransformationSolution solved = SolveTransformation(
        gps, zone, points, {TransformationModel::kFour, HeightFitKind::kConstant, {}});
    const Transformer chain(solved.transformation);
    // Some 1.1 km square: 5 km away is far outside, its middle inside.
    const SystemPoint inside = chain.Convert({31.605, 114.105, 20.0});
    const SystemPoint outside = chain.Convert({31.65, 114.105, 20.0});
    // WGS-84's height becomes CGCS2000's on the way (GRS80's b differs by 0.1 mm):
    // the constant fit leaves some 0.03 mm.
    EXPECT_NEAR(inside.h, 10.0, 1e-4);
    EXPECT_FALSE(chain.HullWarning("Q1", inside));
    const auto warning = chain.HullWarning("Q2", outside);
    ASSERT_TRUE(warning);
    // The warning text must name the point it was asked about.
    EXPECT_NE(warning->find("Q2"), std::string::npos);
}

}  // namespace
}  // namespace wayfrel
