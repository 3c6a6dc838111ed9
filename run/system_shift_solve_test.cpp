#include "run/system_shift_solve.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "geodesy/shift_model.h"
#include "geodesy/transformation.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

TEST(SystemShiftSolveTest, LinesAreReadInEachSidesFormOrNamed) {
    const struct {
        const char* text;
        bool fromDegrees, toDegrees;
        const char* error;  // nullptr: read
    } cases[] = {
        {"P1,3500000,38500000,10,31.5,114.2,12\n", false, true, nullptr},
        {"点名,X,Y,H,B,L,H\nP1,31.5,114.2,10,3500000,500000,12\n", true, false, nullptr},
        {"P1,3500000,38500000,10,31.5,114.2\n", false, true, "第1行“P1”应有7个字段"},
        {"\nP2,3500000,abc,10,31.5,114.2,12\n", false, true, "第2行“P2”："},
        {"P3,3500000,500000,10,95,114.2,12\n", false, true, "第1行“P3”："},
        {"", false, false, "没有公共点"},
    };
    for (const auto& c : cases) {
        const auto read = ReadSystemCommonPoints(c.text, c.fromDegrees, c.toDegrees);
        if (c.error == nullptr) {
            EXPECT_TRUE(std::holds_alternative<std::vector<SystemCommonPoint>>(read)) << c.text;
        } else {
            ASSERT_TRUE(std::holds_alternative<SystemCommonPointError>(read)) << c.text;
            EXPECT_EQ(std::get<SystemCommonPointError>(read).message.rfind(c.error, 0), 0u)
                << std::get<SystemCommonPointError>(read).message;
        }
    }
}

// Points made with a known direct shift give it back; a point outside its
// system's range is named by its index.
TEST(SystemShiftSolveTest, AKnownShiftIsSolvedBackAndAPointOutOfRangeIsNamed) {
    Transformation made;
    made.source = ParseSystemSpelling("xa80:zone6=19");
    made.target = ParseSystemSpelling("cgcs2000");  // geographic
    made.direct = SevenParameters{12.3, -45.6, 78.9, 1.1, -2.2, 3.3, -4.4};
    // The two sides exactly: earth-centred through the shift, the target's
    // height included (a conversion passes the height through unchanged).
    const SystemProjection source(made.source);
    const SystemProjection target(made.target);
    const auto exact = [&](const SystemPoint& from) {
        return target.FromGeodetic(target.FromEarthCentred(
            BursaWolfForward(source.ToEarthCentred(source.ToGeodetic(from)), *made.direct)));
    };
    std::vector<SystemCommonPoint> points;
    for (int i = 0; i < 6; ++i) {
        const SystemPoint from{3400000.0 + 20000.0 * (i % 3), 19450000.0 + 30000.0 * (i / 3),
                               100.0 + 50.0 * i};
        std::string name = "Q";
        name += std::to_string(i);
        points.push_back({name, from, exact(from), true, static_cast<std::size_t>(i + 1)});
    }
    Transformation systems = made;
    systems.direct.reset();
    const CommonPointSolution solution =
        SolveSystemShift(systems, points, ShiftModelKind::kSevenParameters);
    // Over a few tens of kilometres translation and rotation trade off
    // against each other: what must come back is the mapping, to 0.1 mm.
    const Transformation kept = SolvedTransformation(systems, solution, "西安80到2000");
    const Transformer solved(kept);
    for (const SystemCommonPoint& point : points) {
        const SystemPoint back = solved.Convert(point.from);
        EXPECT_NEAR(back.x, point.to.x, 1e-9);  // degrees: 0.1 mm
        EXPECT_NEAR(back.y, point.to.y, 1e-9);
    }
    for (const CommonPointResult& result : solution.points) {
        EXPECT_LT(result.residual.horizontal, 1e-4);
    }
    EXPECT_EQ(kept.name, "西安80到2000");
    ASSERT_TRUE(kept.direct.has_value());
    EXPECT_EQ(kept.direct->rz, solution.parameters.rz);
    EXPECT_EQ(ReportedPoints(points).size(), points.size());

    points[4].from.y = 23450000.0;  // zone 23 in a zone-19 system
    try {
        SolveSystemShift(systems, points, ShiftModelKind::kSevenParameters);
        FAIL() << "no error";
    } catch (const SystemCommonPointRangeError& error) {
        EXPECT_EQ(error.index(), 4u);
        EXPECT_EQ(std::string(error.what()).rfind("第5行“Q4”", 0), 0u) << error.what();
    }
}

}  // namespace
}  // namespace wayfrel
