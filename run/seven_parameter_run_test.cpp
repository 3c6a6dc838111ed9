// The run with the seven-parameter shift: with rotations and scale 0 it is the
// three-parameter run byte for byte; otherwise they reach every point.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <variant>

#include "geodesy/ellipsoid.h"
#include "geodesy/shift_model.h"
#include "geodesy/three_parameter_shift.h"
#include "run/generate_gpx.h"
#include "run/plane_point.h"

namespace wayfrel {
namespace {

// Returns GenerateGpx's document. A stop is recorded as a test failure carrying its message and
// yields an empty string, so the comparisons that follow still run.
std::string Document(const GenerateGpxInput& input) {
    const GenerateGpxResult result = GenerateGpx(input);
    if (const auto* stop = std::get_if<GenerateGpxStop>(&result)) {
        ADD_FAILURE() << stop->message;
        return {};
    }
    return std::get<GenerateGpxOutput>(result).document;
}

TEST(SevenParameterRun, ZeroRotationsAndScaleChangeNoBitOfTenThousandRandomPoints) {
    // A fixed seed makes the points, and the index reported by a failing assertion, the same on
    // every run.
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> north(2000000.0, 5900000.0);
    std::uniform_real_distribution<double> east(250000.0, 750000.0);
    std::uniform_real_distribution<double> height(-200.0, 6000.0);
    std::uniform_real_distribution<double> shift(-300.0, 300.0);
    // Multiplied by 3 below, this gives central meridians from 75 to 135 in steps of 3.
    std::uniform_int_distribution<int> zone(25, 45);
    std::string list;
    for (int i = 0; i < 10000; ++i) {
        const double x = north(random), y = east(random);
        // A braced initializer evaluates its elements left to right, so the draws from `random`
        // are made in a fixed order.
        const ConversionParameters three{3.0 * zone(random), shift(random), shift(random),
                                         shift(random), height(random)};
        // Even points use the "54" ellipsoid and odd points the "80" ellipsoid, so both local
        // ellipsoids are covered.
        const Ellipsoid& local = EllipsoidFor(i % 2 == 0 ? "54" : "80");
        double B = 0.0, L = 0.0;
        PlaneToWgs84(x, y, B, L, three.lo, three.h, three.dx, three.dy, three.dz, local);
        const LatLon point = ConvertPlanePoint(x, y, three, local);
        // ASSERT_EQ compares exactly, so ConvertPlanePoint must reproduce PlaneToWgs84's bits. The
        // longitude is compared after FoldLongitude.
        ASSERT_EQ(point.latitude, B) << i;
        ASSERT_EQ(point.longitude, FoldLongitude(L)) << i;
        // Appended piece by piece: GCC 12 warns falsely on "P" + std::string.
        list += 'P';
        list += std::to_string(i);
        list += ',';
        // std::to_string writes a double with six decimals, so the list holds these rounded texts;
        // both documents below read the same list.
        list += std::to_string(x);
        list += ',';
        list += std::to_string(y);
        list += '\n';
    }

    // Every parameter keeps the GenerateGpxInput defaults. `zeros` differs only in rx, ry, rz and
    // ppm.
    GenerateGpxInput plain;
    plain.listText = list;
    GenerateGpxInput zeros = plain;
    // Moved in, not assigned from literals: GCC 12 warns falsely on those here.
    zeros.rx = std::string("0");
    // Zero is spelt four ways ("0", "-0", " 0.000 ", "+0"). Each must read as zero and leave the
    // document byte for byte unchanged.
    zeros.ry = std::string("-0");
    zeros.rz = std::string(" 0.000 ");
    zeros.ppm = std::string("+0");
    const std::string document = Document(plain);
    EXPECT_EQ(Document(zeros), document);
    // The chained assignment puts both inputs on Xian-80, so the same equality is checked on the
    // second datum.
    zeros.system = plain.system = Datum::kXian1980;
    EXPECT_EQ(Document(zeros), Document(plain));
}

TEST(SevenParameterRun, RotationsAndScaleReachEveryPoint) {
    GenerateGpxInput input;
    input.listText = "P1,3500532,437330\r\nP2,3600532,537330";
    input.rx = "1.5";
    input.ry = "-2";
    input.rz = "0.75";
    input.ppm = "3.25";
    const std::string document = Document(input);
    const SevenParameters seven{-6, -110, -48, 1.5, -2, 0.75, 3.25};
    for (const auto& [x, y] : {std::pair{3500532.0, 437330.0}, std::pair{3600532.0, 537330.0}}) {
        double B = 0.0, L = 0.0;
        // The expected values use the defaults the run starts from (shift -6, -110, -48, Lo 111, H
        // 2600, datum "54") together with this test's rotations and scale.
        PlaneToWgs84(x, y, B, L, 111, 2600, seven, "54");
        char expected[80];
        // Six decimals, written as lat="…" lon="…", must appear somewhere in the document.
        std::snprintf(expected, sizeof expected, "lat=\"%.6f\" lon=\"%.6f\"", B, L);
        EXPECT_NE(document.find(expected), std::string::npos) << expected;
    }
    // The same list with every default must give another document, so the rotations and scale do
    // change the output.
    EXPECT_NE(document, Document(GenerateGpxInput{.listText = input.listText}));
}

// The fourth case has a bad H and a bad ry, and only H is named: H is checked before the
// rotations.
TEST(SevenParameterRun, ABadRotationOrScaleTextStopsTheRunAfterH) {
    const struct {
        GenerateGpxInput input;
        std::string message;
    } cases[] = {
        {{.listText = "P,1,2", .rx = "1,5"}, "参数rx不是数字：“1,5”，请用小数点"},
        {{.listText = "P,1,2", .rz = "1e3"}, "参数rz不是数字：“1e3”"},
        {{.listText = "P,1,2", .ppm = ""}, "参数ppm不是数字：“”"},
        {{.listText = "P,1,2", .h = "x", .ry = "y"}, "参数H不是数字：“x”"},
    };
    // Each case must stop with exactly its message. 1,5 also gets the decimal-point hint, and an
    // empty ppm counts as not a number.
    for (const auto& c : cases) {
        const GenerateGpxResult result = GenerateGpx(c.input);
        ASSERT_TRUE(std::holds_alternative<GenerateGpxStop>(result)) << c.message;
        EXPECT_EQ(std::get<GenerateGpxStop>(result).message, c.message);
    }
}

}  // namespace
}  // namespace wayfrel
