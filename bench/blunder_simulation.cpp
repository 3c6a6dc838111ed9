// How the blunder test of the common-point solution behaves on simulated
// points: the share of good points flagged (false flags) and of trials in
// which a point moved by 10σ is flagged (detection), for 3 and 7 parameters
// and 6–10 points. Not timed: it prints rates.
//   blunder_simulation [trials]   (default 1000 per case)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "geodesy/cartesian.h"
#include "geodesy/common_point_solution.h"
#include "geodesy/gauss_inverse.h"
#include "geodesy/shift_model.h"
#include "geodesy/three_parameter_shift.h"

namespace {

using namespace wayfrel;

// The true shifts: seven parameters, and for the three-parameter model a pure
// translation (over 20 km a rotation of 1″ alone leaves 5–10 cm).
constexpr SevenParameters kSeven{-15.2, -120.4, -40.6, 1.2, -0.8, 2.1, 3.5};
constexpr SevenParameters kThree{-15.2, -120.4, -40.6, 0.0, 0.0, 0.0, 0.0};
constexpr double kSigma = 0.02;        // horizontal noise per component, m
constexpr double kSigmaHeight = 0.05;  // vertical noise, m

// `count` points spread over some 20 km around x 3 500 000, y 440 000
// (central meridian 111°, Beijing-1954), with noise on the typed plane
// coordinates and heights; point `moved` (or none, -1) is moved 10σ
// horizontally in a random direction.
std::vector<CommonPoint> Trial(const SevenParameters& shift, int count, int moved,
                               std::mt19937_64& random) {
    std::uniform_real_distribution<double> where(-10000.0, 10000.0);
    std::uniform_real_distribution<double> direction(0.0, 2.0 * std::numbers::pi);
    std::normal_distribution<double> noise(0.0, kSigma);
    std::normal_distribution<double> heightNoise(0.0, kSigmaHeight);
    std::vector<CommonPoint> points;
    for (int i = 0; i < count; ++i) {
        const double x = 3500000.0 + where(random);
        const double y = 440000.0 + where(random);
        const double H = 2500.0 + where(random) / 100.0;
        const Coord3 plane = GaussInverse(x, y, 111.0, "54");
        const Coord3 local = GeodeticToCartesian(plane.C1, plane.C2, H, "54");
        const Coord3 wgs = BursaWolfForward(local, shift);
        const Coord3 geodetic = CartesianToGeodetic(wgs.C1, wgs.C2, wgs.C3, "84");
        CommonPoint p;
        p.name = "G";
        p.name += std::to_string(i + 1);  // GCC 12 warns falsely on "G" + std::string
        p.x = x + noise(random);
        p.y = y + noise(random);
        p.H = H + heightNoise(random);
        if (i == moved) {
            const double angle = direction(random);
            p.x += 10.0 * kSigma * std::cos(angle);
            p.y += 10.0 * kSigma * std::sin(angle);
        }
        p.datumCode = "54";
        p.L0 = 111.0;
        p.B84 = PackedTextToDecimalDegrees(geodetic.C1);
        p.L84 = PackedTextToDecimalDegrees(geodetic.C2);
        p.H84 = geodetic.C3;
        points.push_back(p);
    }
    return points;
}

}  // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::mt19937_64 random(20261213);
    std::printf(
        "model  points  good points  false flags  rate    untestable | blunder trials  "
        "found  other flags  rate\n");
    for (const ShiftModelKind model :
         {ShiftModelKind::kThreeParameters, ShiftModelKind::kSevenParameters}) {
        const SevenParameters& truth = model == ShiftModelKind::kSevenParameters ? kSeven : kThree;
        for (int count = 6; count <= 10; count += 2) {
            long good = 0, falseFlags = 0, untestable = 0;
            for (int t = 0; t < trials; ++t) {
                const auto points = Trial(truth, count, -1, random);
                const CommonPointSolution s = SolveCommonPoints(points, model);
                for (const CommonPointResult& r : s.points) {
                    ++good;
                    falseFlags += r.probableBlunder ? 1 : 0;
                    untestable += r.test == BlunderTest::kUntestable ? 1 : 0;
                }
            }
            long found = 0, others = 0;
            std::uniform_int_distribution<int> pick(0, count - 1);
            for (int t = 0; t < trials; ++t) {
                const int moved = pick(random);
                const auto points = Trial(truth, count, moved, random);
                const CommonPointSolution s = SolveCommonPoints(points, model);
                for (int i = 0; i < count; ++i) {
                    if (s.points[i].probableBlunder) {
                        (i == moved ? found : others) += 1;
                    }
                }
            }
            std::printf("%-5d  %6d  %11ld  %11ld  %5.2f%%  %10ld | %14d  %5ld  %11ld  %5.1f%%\n",
                        model == ShiftModelKind::kSevenParameters ? 7 : 3, count, good, falseFlags,
                        100.0 * falseFlags / good, untestable, trials, found, others,
                        100.0 * found / trials);
        }
    }
    return 0;
}
