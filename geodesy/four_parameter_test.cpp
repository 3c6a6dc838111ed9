/*
 * Checks the four-parameter plane fit: SolveFourParameters is given synthetic common points, whose
 * targets come from ApplyFourParameters with a known truth, and must get that truth back. Each
 * test builds its points, solves them, and reads the returned parameters, residuals, RMS,
 * redundancy, warnings and blunder tests. The cases cover exact recovery, noisy statistics, the
 * inverse map, refusals and warnings, excluded points, data snooping and non-finite input. All
 * random points come from fixed seeds, so every run sees the same coordinates.
 */
#include "geodesy/four_parameter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geodesy/arithmetic_error.h"

namespace wayfrel {
namespace {

using ::testing::HasSubstr;

// Built by appending: GCC 12 warns (-Wrestrict) on a literal + std::to_string.
std::string Named(const char* prefix, std::size_t number) {
    std::string name(prefix);
    name += std::to_string(number);
    return name;
}

// The truth is checked field by field against x0, y0, rotationSeconds and scalePpm; count is how
// many points Synthetic draws around origin.
struct RecoveryCase {
    const char* label;
    FourParameters truth;
    PlanePoint origin;  // where the source points lie, m
    double extent;      // their spread, m
    int count;
};

// Four parameters of a few metres, arc-minutes and tens of ppm, on a site's
// own grid and on national coordinates (where x0, y0 carry the lever arm).
const RecoveryCase kRecoveryCases[] = {
    {"site grid, 2 points", {3.214, -2.871, 95.5, 23.4}, {1000.0, 2000.0}, 800.0, 2},
    {"site grid, 5 points", {-4.5, 1.25, -180.25, -41.7}, {5000.0, 5000.0}, 1500.0, 5},
    {"national grid, 5 points", {12.3, -8.7, 61.0, 18.0}, {3500000.0, 437000.0}, 3000.0, 5},
    {"national grid, 12 points", {-250.0, 310.0, -300.0, 65.0}, {4200000.0, 500000.0}, 20000.0, 12},
};

// Sources are uniform in a square of ±extent about origin, and targets are the exact forward
// transform plus optional Gaussian noise per coordinate. Braced initialisers evaluate left to
// right, so each point draws north, then east, then its two noise values. Changing that order
// changes every point, and with it the recorded expectations.
std::vector<PlaneCommonPoint> Synthetic(const FourParameters& truth, PlanePoint origin,
                                        double extent, int count, double noise = 0.0,
                                        unsigned seed = 7) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> offset(-extent, extent);
    // A normal distribution needs σ > 0, so σ = 1 is used when noise is 0; it is never sampled in
    // that case.
    std::normal_distribution<double> error(0.0, noise > 0.0 ? noise : 1.0);
    std::vector<PlaneCommonPoint> points;
    for (int i = 0; i < count; ++i) {
        PlaneCommonPoint p;
        // Names run K1 … Kcount, matching the 1-based labels the tests print.
        p.name = Named("K", i + 1);
        p.from = {origin.north + offset(random), origin.east + offset(random)};
        p.to = ApplyFourParameters(truth, p.from);
        if (noise > 0.0) {
            p.to.north += error(random);
            p.to.east += error(random);
        }
        points.push_back(p);
    }
    return points;
}

// The data are noise-free, so every case must fit to micrometres, the two-point one included,
// where the four unknowns exactly match the four coordinates.
TEST(FourParameters, RecoveredExactly) {
    for (const RecoveryCase& c : kRecoveryCases) {
        SCOPED_TRACE(c.label);
        const auto points = Synthetic(c.truth, c.origin, c.extent, c.count);
        const FourParameterSolution s = SolveFourParameters(points);
        EXPECT_NEAR(s.parameters.x0, c.truth.x0, 1e-4);
        EXPECT_NEAR(s.parameters.y0, c.truth.y0, 1e-4);
        EXPECT_NEAR(s.parameters.rotationSeconds, c.truth.rotationSeconds, 0.01);
        EXPECT_NEAR(s.parameters.scalePpm, c.truth.scalePpm, 0.01);
        EXPECT_LT(s.rmsHorizontal, 1e-6);
        ASSERT_EQ(s.residuals.size(), points.size());
        for (const FourParameterResidual& r : s.residuals) {
            EXPECT_LT(r.horizontal, 1e-6);
        }
        // The printed parameters reproduce the target grid as well.
        for (const PlaneCommonPoint& p : points) {
            const PlanePoint to = ApplyFourParameters(s.parameters, p.from);
            EXPECT_NEAR(to.north, p.to.north, 1e-4);
            EXPECT_NEAR(to.east, p.to.east, 1e-4);
        }
    }
}

// With 60 points there are 120 coordinates and 4 unknowns, so the redundancy is 116. The expected
// RMS is √2·0.02·√(116/120) ≈ 0.0278 m.
TEST(FourParameters, NoiseGivesRmsNearTheNoise) {
    const double noise = 0.02;
    const auto points =
        Synthetic({5.0, -3.0, 120.0, 30.0}, {3500000.0, 437000.0}, 2000.0, 60, noise, 3);
    const FourParameterSolution s = SolveFourParameters(points);
    EXPECT_NEAR(s.sigmaPosteriori, noise, 0.3 * noise);
    // Horizontal RMS of two coordinates ≈ √2·σ·√((2n − 4)/2n).
    EXPECT_NEAR(s.rmsHorizontal, std::sqrt(2.0) * noise, 0.4 * noise);
    EXPECT_EQ(s.redundancy, 116u);
    double sum = 0.0;
    for (const FourParameterResidual& r : s.residuals) {
        sum += r.redundancyNorth + r.redundancyEast;
    }
    // The redundancy numbers of all used coordinates add up to the redundancy, 116.
    EXPECT_NEAR(sum, 116.0, 1e-9);
}

TEST(FourParameters, InverseUndoesForward) {
    for (const RecoveryCase& c : kRecoveryCases) {
        SCOPED_TRACE(c.label);
        for (const PlaneCommonPoint& p : Synthetic(c.truth, c.origin, c.extent, 20)) {
            const PlanePoint back = InvertFourParameters(c.truth, p.to);
            EXPECT_NEAR(back.north, p.from.north, 1e-8);
            EXPECT_NEAR(back.east, p.from.east, 1e-8);
        }
    }
    // A −10⁶ in the last parameter collapses the map, so inverting it must throw rather than
    // return a point.
    EXPECT_THROW(InvertFourParameters({0, 0, 0, -1e6}, {1, 1}), ArithmeticError);
}

TEST(FourParameters, RefusedOrWarned) {
    const FourParameters truth{1.0, 2.0, 30.0, 10.0};
    // Every point gets an exact target and use = true, so only the layout of the sources decides
    // the outcome.
    auto on = [&](std::vector<PlanePoint> from) {
        std::vector<PlaneCommonPoint> points;
        for (std::size_t i = 0; i < from.size(); ++i) {
            points.push_back(
                {Named("P", i + 1), from[i], ApplyFourParameters(truth, from[i]), true});
        }
        return points;
    };
    struct Case {
        const char* label;
        std::vector<PlaneCommonPoint> points;
        const char* error;    // nullptr: solved
        const char* warning;  // nullptr: no warning
    };
    // Only used points count: two points with one left out is refused like a single point.
    auto oneUnused = on({{0, 0}, {100, 100}});
    oneUnused[1].use = false;
    // The third point is 0.5 m off the line through the first two, which is still reported as
    // collinear.
    auto collinearThree = on({{0, 0}, {100, 100}, {200, 200.5}});
    const Case cases[] = {
        {"none", {}, kTooFewForFour, nullptr},
        {"one", on({{10, 10}}), kTooFewForFour, nullptr},
        {"two, one unused", oneUnused, kTooFewForFour, nullptr},
        {"all coincident", on({{10, 10}, {10, 10}, {10, 10}}), kCoincidentForFour, nullptr},
        {"two", on({{0, 0}, {100, 300}}), nullptr, kOnlyTwoForFour},
        {"three near a line", collinearThree, nullptr, kCollinearForFour},
        {"two coincide", on({{0, 0}, {0, 0.0004}, {100, 0}, {0, 100}}), nullptr,
         "公共点P1与P2在源坐标中重合"},
        {"well spread", on({{0, 0}, {100, 0}, {0, 100}, {100, 100}}), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.error != nullptr) {
            try {
                SolveFourParameters(c.points);
                ADD_FAILURE() << "solved";
            } catch (const FourParameterError& e) {
                EXPECT_STREQ(e.what(), c.error);
            }
            continue;
        }
        const FourParameterSolution s = SolveFourParameters(c.points);
        if (c.warning == nullptr) {
            // gtest streams the message only when the check fails, that is when warnings is
            // non-empty, so front() is never called on an empty vector.
            EXPECT_TRUE(s.warnings.empty()) << s.warnings.front();
        } else {
            ASSERT_FALSE(s.warnings.empty());
            EXPECT_THAT(s.warnings, ::testing::Contains(HasSubstr(c.warning)));
        }
    }
}

// The five used points are exact, so the fit stays exact and the excluded point shows its whole
// 0.5 m offset as a residual, with a redundancy number of 0.
TEST(FourParameters, UnusedPointGetsResidualButNoRedundancy) {
    auto points = Synthetic({1.0, 1.0, 10.0, 5.0}, {1000.0, 1000.0}, 500.0, 6);
    points[2].to.north += 0.5;
    points[2].use = false;
    const FourParameterSolution s = SolveFourParameters(points);
    EXPECT_EQ(s.usedCount, 5u);
    EXPECT_LT(s.rmsHorizontal, 1e-6);
    EXPECT_NEAR(s.residuals[2].north, 0.5, 1e-6);
    EXPECT_EQ(s.residuals[2].redundancyNorth, 0.0);
}

// The data-snooping test of the shift parameters, on the four parameters:
// a blunder is named, a user's left-out blunder is confirmed, a point barely
// checked by the others cannot be tested.
TEST(FourParameters, BlundersFoundByDataSnooping) {
    // The 0.25 m blunder on K4 is 50 times the 5 mm noise.
    auto points = Synthetic({2.0, -3.0, 120.0, 15.0}, {3500000.0, 437000.0}, 1500.0, 8, 0.005);
    points[3].to.east += 0.25;
    FourParameterSolution s = SolveFourParameters(points);
    ASSERT_EQ(s.tests.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(points[i].name);
        EXPECT_EQ(s.tests[i].probableBlunder, i == 3);
        EXPECT_EQ(s.tests[i].test, i == 3 ? BlunderTest::kFlagged : BlunderTest::kPassed);
    }
    EXPECT_THAT(s.tests[3].blunderNote, HasSubstr("> 3.29"));
    ASSERT_TRUE(s.testSigma);
    EXPECT_LT(*s.testSigma, 0.01);  // without the blunder: near the 5 mm noise

    // A larger a-priori σ hides it.
    s = SolveFourParameters(points, {.sigmaHorizontal = 0.5});
    EXPECT_FALSE(s.tests[3].probableBlunder);
    EXPECT_EQ(s.sigmaApriori, 0.5);

    // Left out by the user: tested against the others' solution.
    points[3].use = false;
    s = SolveFourParameters(points);
    EXPECT_EQ(s.tests[3].test, BlunderTest::kFlagged);
    EXPECT_THAT(s.tests[3].blunderNote, HasSubstr("未参与解算"));

    // Three points: redundancy 2 over 6 coordinates, a far point checks
    // itself too little.
    std::vector<PlaneCommonPoint> three(points.begin(), points.begin() + 3);
    three.push_back(points[4]);
    three.back().from.north += 200000.0;
    three.back().to = ApplyFourParameters(s.parameters, three.back().from);
    s = SolveFourParameters(three);
    EXPECT_EQ(s.tests.back().test, BlunderTest::kUntestable);
    EXPECT_THAT(s.tests.back().blunderNote, HasSubstr("无法检验"));

    // Two points: nothing to test.
    s = SolveFourParameters(std::span(points).first(2));
    EXPECT_EQ(s.tests[0].test, BlunderTest::kNotTested);
    EXPECT_FALSE(s.testSigma);
}

TEST(FourParameters, NonFiniteInputThrows) {
    std::vector<PlaneCommonPoint> points = {{"A", {0, 0}, {0, 0}, true},
                                            {"B", {NAN, 1}, {1, 1}, true}};
    // A NaN in a source coordinate must stop the solve with ArithmeticError.
    EXPECT_THROW(SolveFourParameters(points), ArithmeticError);
}

}  // namespace
}  // namespace wayfrel
