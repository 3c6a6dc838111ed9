/*
 * Tests SolveCommonPoints on synthetic common points whose true shift is known. Grid lays out
 * plane sites, and Synthetic carries each one through GaussInverse, GeodeticToCartesian and
 * BursaWolfForward to WGS-84, optionally adds seeded north, east and up noise, and writes the
 * WGS-84 side as packed angles. Each test then checks one part of the solution against that truth:
 * recovered parameters, residual RMS, leave-one-out results, blunder flags, error messages or the
 * conditioning warning.
 */
#include "common_point_solution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "cartesian.h"
#include "gauss_inverse.h"
#include "packed_angle.h"
#include "tests/support/wgs84_geodetic.h"
#include "three_parameter_shift.h"

namespace wayfrel {
namespace {

// One plane site: northing x and easting y (m), both as CommonPoint takes them, and local height
// H.
struct Site {
    double x, y, H;
};

// A square grid of n×n plane points, `km` across, around (x0, y0).
std::vector<Site> Grid(double x0, double y0, double km, int n) {
    std::vector<Site> sites;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // fx and fy run from −0.5 to 0.5 so the grid is centred on (x0, y0). For example, n =
            // 3 and km = 40 give offsets of −20 000, 0 and 20 000 m. n = 1 puts the one site at
            // the centre and avoids dividing by n − 1 = 0.
            const double fx = n > 1 ? static_cast<double>(i) / (n - 1) - 0.5 : 0.0;
            const double fy = n > 1 ? static_cast<double>(j) / (n - 1) - 0.5 : 0.0;
            // Heights rise by 37 m per row and 74 m per column, so the sites are not all at one
            // height. For n = 3 they run from 50 m to 50 + 37·6 = 272 m.
            sites.push_back({x0 + fx * km * 1000, y0 + fy * km * 1000, 50.0 + 37.0 * (i + 2 * j)});
        }
    }
    return sites;
}

using testing_support::Wgs84GeodeticOf;

// Common points whose WGS-84 side is the local side moved by `truth`, plus
// normal noise of `sigma` metres in each of north, east and up.
std::vector<CommonPoint> Synthetic(const std::vector<Site>& sites, const SevenParameters& truth,
                                   const char* datum = "54", double L0 = 111, double sigma = 0,
                                   unsigned seed = 1) {
    // A fixed seed makes the noise repeatable. std::normal_distribution needs a positive σ, so 1
    // is passed when sigma is 0; no value is drawn in that case.
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, sigma > 0 ? sigma : 1.0);
    std::vector<CommonPoint> points;
    for (const Site& s : sites) {
        const Coord3 plane = GaussInverse(s.x, s.y, L0, datum);
        const Coord3 local = GeodeticToCartesian(plane.C1, plane.C2, s.H, datum);
        Coord3 w = BursaWolfForward(local, truth);
        // The noise is drawn as north, east and up at the shifted point's own latitude φ and
        // longitude λ. It is turned into X, Y, Z with the unit vectors north (−sinφcosλ,
        // −sinφsinλ, cosφ), east (−sinλ, cosλ, 0) and up (cosφcosλ, cosφsinλ, sinφ).
        if (sigma > 0) {
            const Coord3 g = Wgs84GeodeticOf(w);
            // Wgs84GeodeticOf gives packed angles, so they go through DmsToRad before the sines
            // and cosines.
            const double phi = DmsToRad(g.C1), lambda = DmsToRad(g.C2);
            const double n = noise(random), e = noise(random), u = noise(random);
            w.C1 += -std::sin(phi) * std::cos(lambda) * n - std::sin(lambda) * e +
                    std::cos(phi) * std::cos(lambda) * u;
            w.C2 += -std::sin(phi) * std::sin(lambda) * n + std::cos(lambda) * e +
                    std::cos(phi) * std::sin(lambda) * u;
            w.C3 += std::cos(phi) * n + std::sin(phi) * u;
        }
        // The geodetic position is taken again after the noise, so B84, L84 and H84 carry it. They
        // stay packed, which is why wgs84Form is set to kPacked below.
        const Coord3 g = Wgs84GeodeticOf(w);
        CommonPoint p;
        // Points are named P1, P2, … in the order of the sites.
        p.name = "P" + std::to_string(points.size() + 1);
        p.x = s.x;
        p.y = s.y;
        p.H = s.H;
        p.datumCode = datum;
        p.L0 = L0;
        p.B84 = g.C1;
        p.L84 = g.C2;
        p.H84 = g.C3;
        p.wgs84Form = AngleForm::kPacked;
        points.push_back(p);
    }
    return points;
}

// Translations must match to 0.1 mm; rotations and scale to 10⁻⁵ of their units (″, ppm).
void ExpectParameters(const SevenParameters& got, const SevenParameters& want) {
    EXPECT_NEAR(got.dx, want.dx, 1e-4);
    EXPECT_NEAR(got.dy, want.dy, 1e-4);
    EXPECT_NEAR(got.dz, want.dz, 1e-4);
    EXPECT_NEAR(got.rx, want.rx, 1e-5);
    EXPECT_NEAR(got.ry, want.ry, 1e-5);
    EXPECT_NEAR(got.rz, want.rz, 1e-5);
    EXPECT_NEAR(got.ppm, want.ppm, 1e-5);
}

constexpr SevenParameters kTruth{-15.4, 120.7, 80.2, 3.1, -4.2, 7.5, -6.3};

TEST(SolveCommonPoints, SevenParametersComeBackFromExactPoints) {
    struct Case {
        const char* datum;
        double L0, x0, km;
        int n;
        SevenParameters truth;
    };
    // The cases cover both datums, meridians from 87° to 129°, areas from 15 to 250 km across and
    // 9 to 25 points, with rotations up to 20″ and scale up to 35 ppm.
    const Case cases[] = {
        {"54", 111, 3500000, 40, 3, kTruth},
        {"80", 117, 4400000, 100, 4, kTruth},
        {"54", 87, 2600000, 15, 5, {24, -140, -90, -1.2, 0.8, -2.9, 4.4}},
        {"80", 129, 5300000, 250, 3, {300, -250, 120, 12, -15, 20, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.datum) + " L0 " + std::to_string(c.L0));
        const auto points = Synthetic(Grid(c.x0, 500000, c.km, c.n), c.truth, c.datum, c.L0);
        const auto solution = SolveCommonPoints(points, ShiftModelKind::kSevenParameters);
        ExpectParameters(solution.parameters, c.truth);
        // Without noise the residuals hold only rounding, so both RMS values stay below a
        // micrometre.
        EXPECT_LT(solution.rmsHorizontal, 1e-6);
        EXPECT_LT(solution.rmsVertical, 1e-6);
        EXPECT_FALSE(solution.conditioning.illConditioned) << solution.conditioning.normalMatrix;
        for (const auto& p : solution.points) {
            EXPECT_FALSE(p.probableBlunder);
        }
    }
}

// The same points in decimal degrees give the same parameters (the packed form
// is only a different writing of the angle).
TEST(SolveCommonPoints, DecimalDegreesAndPackedAnglesAgree) {
    auto points = Synthetic(Grid(3500000, 500000, 40, 3), kTruth);
    const auto packed = SolveCommonPoints(points, ShiftModelKind::kSevenParameters);
    for (CommonPoint& p : points) {
        // Each packed angle is turned into decimal degrees by way of radians, so both runs
        // describe the same positions.
        p.B84 = DmsToRad(p.B84) * 180 / kTwelveDigitPi;
        p.L84 = DmsToRad(p.L84) * 180 / kTwelveDigitPi;
        p.wgs84Form = AngleForm::kDecimalDegrees;
    }
    const auto decimal = SolveCommonPoints(points, ShiftModelKind::kSevenParameters);
    ExpectParameters(decimal.parameters, packed.parameters);
    EXPECT_LT(decimal.rmsHorizontal, 1e-6);
}

// One point, three parameters: the calculator's DX, DY, DZ to the last bit;
// several points: the mean of the calculator's per-point results.
TEST(SolveCommonPoints, ThreeParametersAreTheCalculatorsShifts) {
    struct Case {
        double x, y, B84, L84, L0, H, H84;
        const char* datum;
    };
    const Case cases[] = {
        {3500532, 437330, 31.3730774, 110.2020552, 111, 2600, 2580, "54"},
        {3500532, 437330, 31.3730774, 110.2020552, 111, 2600, 2580, "80"},
        {4417123.456, 612345.678, 39.5412345, 117.1503217, 117, 43.21, 35.8, "54"},
        {2544000.1, 389000.9, 22.5830002, 113.5218765, 114, 12.5, 5.25, "80"},
    };
    std::vector<CommonPoint> all;
    double sum[3] = {0, 0, 0};
    for (const Case& c : cases) {
        double DX = 0, DY = 0, DZ = 0;
        // SolveShiftParameters returns DX, DY and DZ through its reference arguments.
        SolveShiftParameters(c.x, c.y, c.B84, c.L84, c.L0, c.H, c.H84, DX, DY, DZ, c.datum);
        // Positional fields: empty name, x, y, H, datumCode, L0, B84, L84, H84, then the packed
        // form; use keeps its default true.
        CommonPoint p{"", c.x, c.y, c.H, c.datum, c.L0, c.B84, c.L84, c.H84, AngleForm::kPacked};
        const auto one = SolveCommonPoints({&p, 1}, ShiftModelKind::kThreeParameters);
        // EXPECT_EQ rather than EXPECT_NEAR: a one-point three-parameter solution must equal the
        // calculator's result bit for bit.
        EXPECT_EQ(one.parameters.dx, DX);
        EXPECT_EQ(one.parameters.dy, DY);
        EXPECT_EQ(one.parameters.dz, DZ);
        EXPECT_TRUE(one.parameters.IsThreeParameter());
        EXPECT_EQ(one.rmsHorizontal, 0.0);
        // With one point, none remain to solve without it, so there is no leave-one-out residual.
        EXPECT_FALSE(one.points[0].leaveOneOut);
        all.push_back(p);
        sum[0] += DX;
        sum[1] += DY;
        sum[2] += DZ;
    }
    const auto mean = SolveCommonPoints(all, ShiftModelKind::kThreeParameters);
    // The mean is compared within 10⁻⁹ m because summing in a different order may change the last
    // bits.
    EXPECT_NEAR(mean.parameters.dx, sum[0] / 4, 1e-9);
    EXPECT_NEAR(mean.parameters.dy, sum[1] / 4, 1e-9);
    EXPECT_NEAR(mean.parameters.dz, sum[2] / 4, 1e-9);
}

// With noise of σ in each of north, east and up, the horizontal RMS is about
// σ·√2 and the vertical one about σ, for either model.
TEST(SolveCommonPoints, RmsMatchesTheNoise) {
    const double sigma = 0.03;
    struct Case {
        ShiftModelKind model;
        SevenParameters truth;  // three parameters fit a pure shift only
    };
    const Case cases[] = {{ShiftModelKind::kSevenParameters, kTruth},
                          {ShiftModelKind::kThreeParameters, {-15.4, 120.7, 80.2}}};
    for (const Case& c : cases) {
        // A 15×15 grid gives 225 points over 80 km with seed 42. Each point has two tested
        // horizontal residuals, which makes 450 in all.
        const auto points = Synthetic(Grid(3500000, 500000, 80, 15), c.truth, "54", 111, sigma, 42);
        // the blunder test told the noise: σ̂ close to σ
        const auto solution = SolveCommonPoints(points, c.model, {sigma, sigma});
        EXPECT_NEAR(*solution.aPosterioriSigma, sigma, 0.1 * sigma);
        // Horizontal RMS combines north and east, each with σ: 0.03·√2 ≈ 0.042 m.
        EXPECT_NEAR(solution.rmsHorizontal, sigma * std::sqrt(2.0), 0.1 * sigma * std::sqrt(2.0));
        EXPECT_NEAR(solution.rmsVertical, sigma, 0.1 * sigma);
        // α = 0.001 for each of 450 residuals: a false flag now and then, never many
        std::size_t flagged = 0;
        for (const auto& p : solution.points) {
            flagged += p.probableBlunder ? 1 : 0;
        }
        // For 225 points the bound is 2 flags. About 450·0.001 ≈ 0.45 false flags are expected.
        EXPECT_LE(flagged, points.size() / 100);
    }
}

// A point moved 20 m is the one flagged, and only it; left out, it no longer
// pulls the solution and still gets its residual and its flag.
TEST(SolveCommonPoints, PointMovedTwentyMetresIsTheOneFlagged) {
    struct Case {
        ShiftModelKind model;
        int gridSide;
        std::size_t moved;
    };
    // Each case gives the model, the grid side and the index of the moved point. With side 3,
    // index 4 is the centre and index 8 a corner. A side-2 grid gets a fifth point at its centre
    // below.
    const Case cases[] = {
        {ShiftModelKind::kSevenParameters, 2, 1}, {ShiftModelKind::kSevenParameters, 3, 4},
        {ShiftModelKind::kSevenParameters, 3, 8}, {ShiftModelKind::kThreeParameters, 2, 3},
        {ShiftModelKind::kThreeParameters, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gridSide) + " " + std::to_string(c.moved));
        const bool seven = c.model == ShiftModelKind::kSevenParameters;
        const SevenParameters truth = seven ? kTruth : SevenParameters{-15.4, 120.7, 80.2};
        // Noise of 1 cm over a 30 km grid, seed 3.
        auto points = Synthetic(Grid(3500000, 500000, 30, c.gridSide), truth, "54", 111, 0.01, 3);
        if (c.gridSide == 2) {
            // four corners and their centre
            points.push_back(Synthetic({{3500000, 500000, 80}}, truth, "54", 111, 0.01, 9)[0]);
        }
        // The northing moves 20 m, 2000 times the noise σ.
        points[c.moved].x += 20;

        const auto solution = SolveCommonPoints(points, c.model);
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(solution.points[i].probableBlunder, i == c.moved) << i;
        }
        const auto& flagged = solution.points[c.moved];
        // Without the moved point in the solution, its horizontal residual shows most of the 20 m.
        // The remaining points still fit within 5 cm.
        EXPECT_GT(flagged.leaveOneOut->horizontal, 15);
        EXPECT_LT(*flagged.othersRmsHorizontal, 0.05);
        EXPECT_NE(flagged.blunderNote.find("可能是粗差"), std::string::npos);

        // A point the user leaves out must give the same parameters as removing it from the input.
        // It still gets its residual and is tested against the solution from the other points.
        points[c.moved].use = false;
        const auto without = SolveCommonPoints(points, c.model);
        auto others = points;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(c.moved));
        const auto reference = SolveCommonPoints(others, c.model);
        EXPECT_NEAR(without.parameters.dx, reference.parameters.dx, 1e-9);
        EXPECT_NEAR(without.parameters.rz, reference.parameters.rz, 1e-12);
        EXPECT_NEAR(without.parameters.ppm, reference.parameters.ppm, 1e-12);
        EXPECT_TRUE(without.points[c.moved].probableBlunder);
        EXPECT_GT(without.points[c.moved].residual.horizontal, 15);
        // usedCount counts only the points with use set.
        EXPECT_EQ(without.usedCount, points.size() - 1);
    }
}

// The leave-one-out residual and the others' RMS are exactly what solving
// again without the point gives.
TEST(SolveCommonPoints, LeaveOneOutEqualsSolvingWithoutThePoint) {
    // Noise of 0.2 m makes each leave-one-out residual differ clearly from the residual against
    // all points.
    const auto points = Synthetic(Grid(3500000, 500000, 50, 3), kTruth, "80", 111, 0.2, 5);
    for (ShiftModelKind model :
         {ShiftModelKind::kSevenParameters, ShiftModelKind::kThreeParameters}) {
        const auto all = SolveCommonPoints(points, model);
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto reduced = points;
            reduced[i].use = false;
            const auto without = SolveCommonPoints(reduced, model);
            // With nine used points, every point has at least three others, so leaveOneOut and
            // othersRmsHorizontal are both present.
            const Residual& loo = *all.points[i].leaveOneOut;
            const Residual& direct = without.points[i].residual;
            EXPECT_NEAR(loo.north, direct.north, 1e-7);
            EXPECT_NEAR(loo.east, direct.east, 1e-7);
            EXPECT_NEAR(loo.up, direct.up, 1e-7);
            EXPECT_NEAR(*all.points[i].othersRmsHorizontal, without.rmsHorizontal, 1e-7);
        }
    }
}

TEST(SolveCommonPoints, RefusesTooFewOrDegeneratePoints) {
    auto points = Synthetic(Grid(3500000, 500000, 30, 2), kTruth);  // four points
    // Returns the CommonPointError message, or an empty string when nothing was thrown.
    const auto message = [](std::vector<CommonPoint> p, ShiftModelKind model) -> std::string {
        try {
            SolveCommonPoints(p, model);
        } catch (const CommonPointError& e) {
            return e.what();
        }
        return "";
    };
    const auto first = [&](std::size_t n) {
        return std::vector<CommonPoint>(points.begin(), points.begin() + n);
    };
    EXPECT_EQ(message(first(2), ShiftModelKind::kSevenParameters), kTooFewForSeven);
    // An empty input for seven parameters gets the same too-few message as two points.
    EXPECT_EQ(message(first(0), ShiftModelKind::kSevenParameters), kTooFewForSeven);
    EXPECT_EQ(message(first(0), ShiftModelKind::kThreeParameters), kTooFewForThree);
    auto twoUsed = first(3);
    // With one of three points unused, two remain: too few for seven parameters, enough for three.
    twoUsed[1].use = false;
    EXPECT_EQ(message(twoUsed, ShiftModelKind::kSevenParameters), kTooFewForSeven);
    EXPECT_EQ(message(twoUsed, ShiftModelKind::kThreeParameters), "");
    // Three copies of one point determine no rotation, so seven parameters are refused. Three
    // parameters accept them as the mean of equal differences.
    const std::vector<CommonPoint> same(3, points[0]);
    EXPECT_EQ(message(same, ShiftModelKind::kSevenParameters), kDegenerateForSeven);
    EXPECT_EQ(message(same, ShiftModelKind::kThreeParameters), "");

    // Three points are enough to solve, too few to check: said, not refused;
    // a fourth point takes the warning away.
    EXPECT_NE(SolveCommonPoints(first(3), ShiftModelKind::kSevenParameters).conditioning.warning,
              "");
    EXPECT_EQ(SolveCommonPoints(first(4), ShiftModelKind::kSevenParameters).conditioning.warning,
              "");
}

// The warning: points along one line, points bunched together, and points
// spread well (no warning).
TEST(SolveCommonPoints, WarnsWhenThePointsDetermineTheRotationsPoorly) {
    struct Case {
        const char* what;
        std::vector<Site> sites;
        bool warned;
        const char* words;
    };
    std::vector<Site> line, bunch;
    for (int i = 0; i < 5; ++i) {
        // line: five points along one easting, 10 km apart (40 km in all). bunch: five points
        // within 150 m by 360 m with heights 100 to 112 m. Its RMS horizontal spread is about 150
        // m, far below the 2.8 km that the normal-matrix limit flags.
        line.push_back({3480000.0 + 10000 * i, 500000, 100});
        bunch.push_back({3500000.0 + 150 * (i % 2), 500000.0 + 90 * i, 100.0 + 3 * i});
    }
    const Case cases[] = {
        {"line", line, true, "一条直线"},
        {"bunch", bunch, true, "范围过小"},
        {"grid", Grid(3500000, 500000, 20, 3), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto solution =
            SolveCommonPoints(Synthetic(c.sites, kTruth), ShiftModelKind::kSevenParameters);
        const Conditioning& k = solution.conditioning;
        EXPECT_EQ(k.illConditioned, c.warned) << k.shape << " " << k.normalMatrix;
        // For the grid, words is empty and find("") returns 0, so this check always passes there.
        // The next line is the one that requires an empty warning.
        EXPECT_NE(k.warning.find(c.words), std::string::npos) << k.warning;
        EXPECT_EQ(k.warning.empty(), !c.warned);
    }
}

}  // namespace
}  // namespace wayfrel
