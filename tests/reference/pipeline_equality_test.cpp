// The production conversion against the frozen step-by-step routines: the
// same six-decimal texts on a grid over every 6° and 3° zone of China, and the
// same outcome (texts, or a failure) on extreme inputs.
//
// By default a reduced grid (every 16th point) runs; WAYFREL_FULL_GRID=1 runs
// all of it (more than 1,000,000 points per pair of datums).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "formats/gpx_document.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/coord3.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/plane_to_wgs84.h"
#include "geodesy/three_parameter_shift.h"
#include "reference_geodesy.h"
#include "run/plane_point.h"

namespace wayfrel {
namespace {

// The local datums checked; one unknown to this build (added elsewhere) is
// skipped with a note.
constexpr std::string_view kDatums[] = {"54", "80", "2000"};

bool Known(std::string_view code) {
    try {
        EllipsoidFor(code);
        return true;
    } catch (const ArithmeticError&) {
        return false;
    }
}

std::vector<double> CentralMeridians() {
    std::vector<double> meridians;
    for (double l0 = 75; l0 <= 135; l0 += 6) {  // 6° zones 13–23
        meridians.push_back(l0);
    }
    for (double l0 = 75; l0 <= 135; l0 += 3) {  // 3° zones 25–45
        meridians.push_back(l0);
    }
    return meridians;
}

// The texts a GPX document holds for a point.
std::string GpxTexts(double B, double L) {
    std::string text;
    AppendCoordinate(text, B);
    text += ' ';
    AppendLongitude(text, FoldLongitude(L));
    return text;
}

// The old pipeline's packed WGS-84 latitude and longitude.
Coord3 ReferencePacked(double x, double y, double L0, double H, double DX, double DY, double DZ,
                       std::string_view code) {
    const reference::Ellipsoid& local = reference::EllipsoidFor(code);
    const Coord3 plane = reference::GaussInverse(x, y, L0, local);
    const Coord3 xyz = reference::GeodeticToCartesian(plane.C1, plane.C2, H, local);
    return reference::CartesianToGeodetic(xyz.C1 + DX, xyz.C2 + DY, xyz.C3 + DZ,
                                          reference::EllipsoidFor("84"));
}

struct Outcome {
    bool failed = false;
    std::string texts;
    double B = 0, L = 0;
};

Outcome Production(double x, double y, double L0, double H, double DX, double DY, double DZ,
                   std::string_view code) {
    Outcome outcome;
    try {
        PlaneToWgs84(x, y, outcome.B, outcome.L, L0, H, DX, DY, DZ, code);
        outcome.texts = GpxTexts(outcome.B, outcome.L);
    } catch (const ArithmeticError&) {
        outcome.failed = true;
    }
    return outcome;
}

Outcome Reference(double x, double y, double L0, double H, double DX, double DY, double DZ,
                  std::string_view code) {
    Outcome outcome;
    try {
        reference::PlaneToWgs84(x, y, outcome.B, outcome.L, L0, H, DX, DY, DZ, code);
        outcome.texts = GpxTexts(outcome.B, outcome.L);
    } catch (const ArithmeticError&) {
        outcome.failed = true;
    }
    return outcome;
}

TEST(PipelineEquality, SameSixDecimalTextsOnEveryZoneOfChina) {
    const bool full = std::getenv("WAYFREL_FULL_GRID") != nullptr;
    const std::size_t stride = full ? 1 : 16;
    constexpr int kEastings = 71;    // 150 … 850 km, 10 km apart, each jittered within its 10 km
    constexpr int kNorthings = 221;  // about 18° … 54° N, 18.1 km apart, jittered likewise
    const double metresPerRadian = 6378137.0;

    std::size_t points = 0, textDifferences = 0, degreeDifferences = 0;
    double largestPackedMetres = 0, largestDegreeMetres = 0;
    for (const std::string_view code : kDatums) {
        if (!Known(code)) {
            std::printf("datum \"%.*s\" is not known to this build: skipped\n",
                        static_cast<int>(code.size()), code.data());
            continue;
        }
        for (const double l0 : CentralMeridians()) {
            std::mt19937_64 random(static_cast<std::uint64_t>(l0 * 1000) + code.size() * 7 +
                                   static_cast<std::uint64_t>(code[0]));
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            std::size_t index = 0;
            for (int i = 0; i < kEastings; ++i) {
                for (int j = 0; j < kNorthings; ++j, ++index) {
                    // Every point draws its numbers, so the reduced grid is a subset.
                    const double y = 150000.0 + (i + unit(random)) * (700000.0 / kEastings);
                    const double x = 1990000.0 + (j + unit(random)) * (4000000.0 / kNorthings);
                    const double H = -200.0 + unit(random) * 7000.0;
                    const double DX = -500.0 + unit(random) * 1000.0;
                    const double DY = -500.0 + unit(random) * 1000.0;
                    const double DZ = -500.0 + unit(random) * 1000.0;
                    if (index % stride != 0) {
                        continue;
                    }
                    ++points;
                    const Outcome now = Production(x, y, l0, H, DX, DY, DZ, code);
                    const Outcome old = Reference(x, y, l0, H, DX, DY, DZ, code);
                    ASSERT_FALSE(now.failed || old.failed);
                    if (now.texts != old.texts) {
                        ++textDifferences;
                        ADD_FAILURE() << "datum " << code << " L0 " << l0 << " x " << x << " y "
                                      << y << ": " << now.texts << " against " << old.texts;
                    }

                    // How far apart the two pipelines' numbers are on the ground.
                    const Coord3 packed =
                        PlaneToWgs84Converter(l0, H, DX, DY, DZ, EllipsoidFor(code))
                            .ConvertPacked(x, y);
                    const Coord3 oldPacked = ReferencePacked(x, y, l0, H, DX, DY, DZ, code);
                    const double latitude = reference::DmsToRad(oldPacked.C1);
                    const double north = std::fabs(reference::DmsToRad(packed.C1) - latitude);
                    const double east = std::fabs(reference::DmsToRad(packed.C2) -
                                                  reference::DmsToRad(oldPacked.C2)) *
                                        std::cos(latitude);
                    largestPackedMetres =
                        std::max(largestPackedMetres, std::hypot(north, east) * metresPerRadian);
                    if (now.B != old.B || now.L != old.L) {
                        ++degreeDifferences;
                        const double toRadians = 3.141592653589793 / 180.0;
                        largestDegreeMetres = std::max(
                            largestDegreeMetres,
                            std::hypot(now.B - old.B, (now.L - old.L) * std::cos(latitude)) *
                                toRadians * metresPerRadian);
                    }
                }
            }
        }
    }
    std::printf(
        "%zu points: %zu six-decimal text differences; packed angles at most %.3g m apart; "
        "%zu points with other decimal degrees (1e-5\" truncation steps), at most %.3g m\n",
        points, textDifferences, largestPackedMetres, degreeDifferences, largestDegreeMetres);
    EXPECT_EQ(textDifferences, 0u);
    EXPECT_LT(largestPackedMetres, 1e-6);
    EXPECT_GT(points, full ? 1000000u : 60000u);
}

// The text step is exact digit reading: no bit may change.
TEST(PipelineEquality, TextStepGivesTheSameBits) {
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> values = {1.0,
                                  9.99999999999999,
                                  10.0,
                                  99.9999999999999,
                                  100.0,
                                  999.999999999999,
                                  1000.0,
                                  0.5,
                                  31.373038018813,
                                  110.202208726002,
                                  359.5959999999999};
    const int count = std::getenv("WAYFREL_FULL_GRID") != nullptr ? 1000000 : 100000;
    for (int i = 0; i < count; ++i) {
        values.push_back(std::pow(10.0, -1.0 + 5.0 * unit(random)));
        // Values next to the points where the ninth decimal changes.
        const double steps = std::floor(unit(random) * 1e12);
        values.push_back(std::nextafter(steps * 1e-9, i % 2 == 0 ? 0.0 : 1e9));
    }
    for (const double value : values) {
        for (const double signedValue : {value, -value}) {
            ASSERT_EQ(
                std::bit_cast<std::uint64_t>(PackedTextToDecimalDegrees(signedValue)),
                std::bit_cast<std::uint64_t>(reference::PackedTextToDecimalDegrees(signedValue)))
                << signedValue;
        }
    }
}

// Far outside any zone, the fused steps hand over to the step-by-step
// routines: the same failures and the same texts.
TEST(PipelineEquality, SameOutcomeOnExtremeInputs) {
    struct Case {
        double x, y, L0, H, DX, DY, DZ;
    };
    const Case cases[] = {
        {0, 500000, 117, 0, 0, 0, 0},                    // the equator: latitude 0
        {3500532, 437330, 111, 1e308, 0, 0, 0},          // overflow
        {1e300, 1e300, 111, 2600, -6, -110, -48},        // invalid series
        {3500532, 437330, 1e308, 2600, 0, 0, 0},         // huge central meridian
        {9990000, 500000, 111, 0, 0, 0, 0},              // near the pole
        {10001000, 500000, 111, 0, 0, 0, 0},             // past the pole
        {3500532, 437330, 0, 0, 0, 0, 0},                // near Greenwich
        {3500532, 500000, 180, 0, 0, 0, 0},              // on 180°
        {3500532, 437330, 111, -6.4e6, 0, 0, 0},         // near the centre
        {3500532, 437330, 111, 2600, 1e13, 1e13, 1e13},  // huge shift
        {3500532, 5e7, 111, 2600, 0, 0, 0},              // far east of the zone
        {-3500532, 437330, 111, 2600, 0, 0, 0},          // south
    };
    for (const std::string_view code : {"54", "80", "84"}) {
        for (const Case& c : cases) {
            const Outcome now = Production(c.x, c.y, c.L0, c.H, c.DX, c.DY, c.DZ, code);
            const Outcome old = Reference(c.x, c.y, c.L0, c.H, c.DX, c.DY, c.DZ, code);
            EXPECT_EQ(now.failed, old.failed) << code << " x " << c.x << " y " << c.y;
            EXPECT_EQ(now.texts, old.texts) << code << " x " << c.x << " y " << c.y;
        }
    }

    // Random doubles of every magnitude in each argument.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto anyMagnitude = [&] {
        const double value = std::pow(10.0, -20.0 + unit(random) * 328.0);
        return unit(random) < 0.5 ? -value : value;
    };
    int sameFailures = 0, sameTexts = 0;
    for (int i = 0; i < 50000; ++i) {
        // Both hemispheres and every meridian, then one argument of any size.
        double arguments[7] = {-9.9e6 + 19.8e6 * unit(random),
                               -5e5 + 2e6 * unit(random),
                               360 * unit(random),
                               1e4 * unit(random),
                               1e3 * (unit(random) - 0.5),
                               1e3 * (unit(random) - 0.5),
                               1e3 * (unit(random) - 0.5)};
        arguments[i % 7] = anyMagnitude();
        const Outcome now = Production(arguments[0], arguments[1], arguments[2], arguments[3],
                                       arguments[4], arguments[5], arguments[6], "54");
        const Outcome old = Reference(arguments[0], arguments[1], arguments[2], arguments[3],
                                      arguments[4], arguments[5], arguments[6], "54");
        ASSERT_EQ(now.failed, old.failed) << "argument " << i % 7 << " = " << arguments[i % 7];
        ASSERT_EQ(now.texts, old.texts) << "argument " << i % 7 << " = " << arguments[i % 7];
        (now.failed ? sameFailures : sameTexts) += 1;
    }
    EXPECT_GT(sameFailures, 100);
    EXPECT_GT(sameTexts, 1000);
}

}  // namespace
}  // namespace wayfrel
