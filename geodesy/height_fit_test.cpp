/*
 * Tests height fitting on synthetic common points drawn around a known anomaly surface. They check
 * that each kind recovers the surface at and between points, and that noise shows in rms and σ.
 * They also check that too few or degenerate points are refused with the exact message, hull
 * distances and warnings follow the margin, a planted blunder is flagged, and EllipsoidalHeight
 * undoes LocalHeight. Synthetic uses fixed seeds, so every run sees the same points.
 */
#include "geodesy/height_fit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace wayfrel {
namespace {

using ::testing::HasSubstr;

// Built by appending: GCC 12 warns (-Wrestrict) on a literal + std::to_string.
std::string Named(const char* prefix, std::size_t number) {
    std::string name(prefix);
    name += std::to_string(number);
    return name;
}

// A known anomaly surface: ζ(x, y) in m at local grid coordinates (m).
struct Surface {
    HeightFitKind kind;
    PlanePoint centre;
    std::array<double, 6> c;  // in the units of HeightFit::coefficients about `centre`
    // This has the same km-about-a-centre form as HeightFit, but the fit is about the points'
    // centroid, not `centre`. The tests therefore compare anomalies, never coefficients.
    double at(PlanePoint p) const {
        const double u = (p.north - centre.north) / 1000.0;
        const double v = (p.east - centre.east) / 1000.0;
        return c[0] + c[1] * u + c[2] * v + c[3] * u * u + c[4] * u * v + c[5] * v * v;
    }
};

struct RecoveryCase {
    const char* label;
    Surface surface;
    double extent;  // m
    int count;
};

// The cases with 1, 3 and 6 points have exactly each kind's term count, so they have no
// redundancy. The 50 km quadratic exercises the spread scaling.
const RecoveryCase kRecoveryCases[] = {
    {"constant, one point", {HeightFitKind::kConstant, {3500000, 437000}, {-12.345}}, 0.0, 1},
    {"constant, 4 points", {HeightFitKind::kConstant, {3500000, 437000}, {25.2}}, 2000.0, 4},
    {"plane, 3 points",
     {HeightFitKind::kPlane, {3500000, 437000}, {-12.3, 0.012, -0.034}},
     3000.0,
     3},
    {"plane, 8 points",
     {HeightFitKind::kPlane, {4000000, 500000}, {8.1, -0.05, 0.021}},
     10000.0,
     8},
    {"quadratic, 6 points",
     {HeightFitKind::kQuadratic,
      {3500000, 437000},
      {-12.3, 0.012, -0.034, 0.0021, -0.0013, 0.0008}},
     5000.0,
     6},
    {"quadratic, 15 points over 50 km",
     {HeightFitKind::kQuadratic, {2500000, 400000}, {30.0, 0.1, 0.05, -0.0004, 0.0003, 0.0002}},
     25000.0,
     15},
};

// Points lie uniformly in a square of half-width `extent`, with local heights of 20–1500 m and h =
// H + ζ plus optional Gaussian noise. The normal distribution gets σ 1 when noise is 0 because its
// σ must be positive; it is then never drawn.
std::vector<HeightCommonPoint> Synthetic(const Surface& s, double extent, int count,
                                         double noise = 0.0, unsigned seed = 5) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> offset(-extent, extent);
    std::uniform_real_distribution<double> height(20.0, 1500.0);
    std::normal_distribution<double> error(0.0, noise > 0.0 ? noise : 1.0);
    std::vector<HeightCommonPoint> points;
    for (int i = 0; i < count; ++i) {
        HeightCommonPoint p;
        p.name = Named("G", i + 1);
        p.at = {s.centre.north + offset(random), s.centre.east + offset(random)};
        p.local = height(random);
        // The draws happen in a fixed order per point (offsets, height, then noise), which keeps a
        // seed's points the same.
        p.ellipsoidal = p.local + s.at(p.at) + (noise > 0.0 ? error(random) : 0.0);
        points.push_back(p);
    }
    return points;
}

TEST(HeightFit, SurfaceRecoveredAtThePoints) {
    for (const RecoveryCase& c : kRecoveryCases) {
        SCOPED_TRACE(c.label);
        const auto points = Synthetic(c.surface, c.extent, c.count);
        const HeightFitSolution s = SolveHeightFit(points, c.surface.kind);
        EXPECT_EQ(s.usedCount, static_cast<std::size_t>(c.count));
        EXPECT_LT(s.rms, 1e-4);
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_LT(std::abs(s.residuals[i].residual), 1e-4);
            EXPECT_NEAR(HeightAnomaly(s.fit, points[i].at), c.surface.at(points[i].at), 1e-4);
            EXPECT_NEAR(LocalHeight(s.fit, points[i].at, points[i].ellipsoidal), points[i].local,
                        1e-4);
        }
        // And between them.
        const PlanePoint middle{c.surface.centre.north + 0.3 * c.extent,
                                c.surface.centre.east - 0.2 * c.extent};
        // This checks the surface between the points, not only at them, which a fit that merely
        // interpolates the heights could miss.
        EXPECT_NEAR(HeightAnomaly(s.fit, middle), c.surface.at(middle), 1e-4);
    }
}

TEST(HeightFit, NoiseGivesRmsNearTheNoise) {
    const double noise = 0.03;
    const Surface surface{HeightFitKind::kQuadratic,
                          {3500000, 437000},
                          {-12.3, 0.012, -0.034, 0.0021, -0.0013, 0.0008}};
    // Eighty points and six terms give a redundancy of 74. The redundancy numbers sum to it, as
    // the trace of I − H.
    const auto points = Synthetic(surface, 5000.0, 80, noise, 9);
    const HeightFitSolution s = SolveHeightFit(points, HeightFitKind::kQuadratic);
    EXPECT_NEAR(s.sigmaPosteriori, noise, 0.3 * noise);
    EXPECT_NEAR(s.rms, noise, 0.3 * noise);
    EXPECT_EQ(s.redundancy, 74u);
    double sum = 0.0;
    for (const HeightResidual& r : s.residuals) {
        sum += r.redundancy;
    }
    EXPECT_NEAR(sum, 74.0, 1e-9);
}

TEST(HeightFit, TooFewOrDegenerateRefused) {
    const Surface plane{HeightFitKind::kPlane, {3500000, 437000}, {1.0, 0.01, 0.02}};
    // The points step 100 m north and 50 m east, so they are collinear. Their heights fit the
    // plane exactly, so only the geometry can cause the refusal.
    auto onLine = [&](int count) {
        std::vector<HeightCommonPoint> points;
        for (int i = 0; i < count; ++i) {
            const PlanePoint at{3500000.0 + 100.0 * i, 437000.0 + 50.0 * i};
            points.push_back({Named("L", i), at, 100.0 + plane.at(at), 100.0, true});
        }
        return points;
    };
    // Three points with the first unused leave two used, below the plane's three.
    auto twoUsed = Synthetic(plane, 1000.0, 3);
    twoUsed[0].use = false;
    struct Case {
        const char* label;
        std::vector<HeightCommonPoint> points;
        HeightFitKind kind;
        const char* error;
    };
    const Case cases[] = {
        {"constant, none", {}, HeightFitKind::kConstant, kTooFewForConstant},
        {"plane, two", Synthetic(plane, 1000.0, 2), HeightFitKind::kPlane, kTooFewForPlane},
        {"plane, two used", twoUsed, HeightFitKind::kPlane, kTooFewForPlane},
        {"plane, on a line", onLine(5), HeightFitKind::kPlane, kDegenerateForPlane},
        {"quadratic, five", Synthetic(plane, 1000.0, 5), HeightFitKind::kQuadratic,
         kTooFewForQuadratic},
        {"quadratic, on a line", onLine(8), HeightFitKind::kQuadratic, kDegenerateForQuadratic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            SolveHeightFit(c.points, c.kind);
            // This is reached only if no exception was thrown. The message is then compared
            // exactly with the constant.
            ADD_FAILURE() << "solved";
        } catch (const HeightFitError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    // Exactly enough points: solved, with the warning that nothing checks them.
    const HeightFitSolution s = SolveHeightFit(Synthetic(plane, 1000.0, 3), HeightFitKind::kPlane);
    EXPECT_THAT(s.warnings, ::testing::ElementsAre(kNoHeightRedundancy));
}

TEST(HeightFit, PointOutsideTheHullWarnedByName) {
    // A 1 km square: margin 10 % of its diagonal, 141 m.
    std::vector<HeightCommonPoint> square;
    // Offsets are (north, east). The centre point gives five points, so the plane has a redundancy
    // of 2, and every anomaly is 10 m.
    const PlanePoint corners[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {500, 500}};
    for (const PlanePoint& at : corners) {
        square.push_back({"S", {3500000 + at.north, 437000 + at.east}, 110.0, 100.0, true});
    }
    const HeightFitSolution s = SolveHeightFit(square, HeightFitKind::kPlane);
    EXPECT_NEAR(HullMargin(s.fit), 141.42, 0.01);
    struct Case {
        PlanePoint at;  // relative to the square's corner
        double outside;
        bool warned;
    };
    // (1100, 500) lies 100 m beyond the north edge, within 141.42 m, so it is not warned. (500,
    // −200) lies 200 m out and is warned. (1300, 1400) is hypot(300, 400) = 500 m from the far
    // corner.
    const Case cases[] = {
        {{500, 500}, 0.0, false},   {{0, 0}, 0.0, false},        {{1100, 500}, 100.0, false},
        {{500, -200}, 200.0, true}, {{1300, 1400}, 500.0, true},
    };
    for (const Case& c : cases) {
        const PlanePoint at{3500000 + c.at.north, 437000 + c.at.east};
        EXPECT_NEAR(DistanceOutsideHull(s.fit, at), c.outside, 1e-6);
        const auto warning = OutsideHullWarning(s.fit, "Q7", at);
        EXPECT_EQ(warning.has_value(), c.warned);
        if (warning) {
            EXPECT_THAT(*warning, HasSubstr("点Q7在高程拟合公共点范围之外"));
        }
    }
    // One point: the hull is that point, the margin the 50 m floor.
    const HeightFitSolution one = SolveHeightFit({square.data(), 1}, HeightFitKind::kConstant);
    EXPECT_EQ(HullMargin(one.fit), 50.0);
    EXPECT_FALSE(OutsideHullWarning(one.fit, "A", {3500040, 437000}));
    EXPECT_TRUE(OutsideHullWarning(one.fit, "A", {3500000, 437060}));
}

// The same data-snooping test as the shift parameters, on the height fit.
TEST(HeightFit, BlunderFoundByDataSnooping) {
    const Surface plane{HeightFitKind::kPlane, {3500000, 437000}, {-12.3, 0.012, -0.034}};
    auto points = Synthetic(plane, 3000.0, 9, 0.01);
    // Lowering H by 0.3 m raises that point's h − H by 0.3 m, thirty times the 1 cm noise.
    points[5].local -= 0.3;
    HeightFitSolution s = SolveHeightFit(points, HeightFitKind::kPlane);
    ASSERT_EQ(s.tests.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(points[i].name);
        EXPECT_EQ(s.tests[i].probableBlunder, i == 5);
    }
    ASSERT_TRUE(s.testSigma);
    EXPECT_LT(*s.testSigma, 0.03);
    EXPECT_EQ(s.sigmaApriori, kDefaultSigmaVertical);

    // Without redundancy (3 points, a plane) nothing is tested.
    s = SolveHeightFit(std::span(points).first(3), HeightFitKind::kPlane);
    EXPECT_EQ(s.tests[0].test, BlunderTest::kNotTested);
    // σ not positive: no test at all.
    s = SolveHeightFit(points, HeightFitKind::kPlane,
                       {.sigmaHorizontal = 0.02, .sigmaVertical = 0.0});
    EXPECT_TRUE(s.tests.empty());
}

TEST(HeightFit, EllipsoidalHeightUndoesLocalHeight) {
    for (const RecoveryCase& c : kRecoveryCases) {
        SCOPED_TRACE(c.label);
        const HeightFitSolution s =
            SolveHeightFit(Synthetic(c.surface, c.extent, c.count), c.surface.kind);
        // −30 km lies far outside every case's points. The round trip still holds to 1e-9 because
        // the same ζ is subtracted and added.
        for (double dn : {-30000.0, 0.0, 12345.6}) {
            const PlanePoint at{c.surface.centre.north + dn, c.surface.centre.east - dn / 2};
            const double h = 1234.567;
            EXPECT_NEAR(EllipsoidalHeight(s.fit, at, LocalHeight(s.fit, at, h)), h, 1e-9);
        }
    }
}

}  // namespace
}  // namespace wayfrel
