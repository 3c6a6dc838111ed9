/*
 * Tests the text forms of a common-point result: FormatFixed's rounding and sign, ConvertOptions
 * and ParameterTable for both shift models, and CommonPointReport built from a real solve and from
 * a hand-built solution. The one-point case ties the report's first line to the digits the
 * calculator's Compute shows for the same point, so the two displays cannot drift apart.
 */
#include "common_point_report.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "calculator_core.h"
#include "geodesy/arithmetic_error.h"

namespace wayfrel::calculator {
namespace {

TEST(CommonPointReport, FixedNumbersKeepNoMinusOnZero) {
    // -0.0004 at three decimals rounds to zero, so its sign is dropped; -12.3456 below keeps its
    // minus and rounds to -12.346.
    EXPECT_EQ(FormatFixed(-0.0004, 3), "0.000");
    EXPECT_EQ(FormatFixed(-0.0000004, 6), "0.000000");
    EXPECT_EQ(FormatFixed(-12.3456, 3), "-12.346");
    EXPECT_EQ(FormatFixed(1.25, 6), "1.250000");
    // A NaN is refused with ArithmeticError rather than printed.
    EXPECT_THROW(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 3), ArithmeticError);
}

// The calculator's example point: the same digits as its result fields.
TEST(CommonPointReport, OnePointPrintsTheCalculatorsDigits) {
    const std::vector<CommonPoint> points = {{.name = "P1",
                                              .x = 3500532,
                                              .y = 437330,
                                              .H = 2600,
                                              .datumCode = "54",
                                              .L0 = 111,
                                              .B84 = 31.3730774,
                                              .L84 = 110.2020552,
                                              .H84 = 2580,
                                              .wgs84Form = AngleForm::kPacked}};
    // With one point and three parameters the report shows zero residuals and "-" in the
    // leave-one-out column.
    const CommonPointSolution solution =
        SolveCommonPoints(points, ShiftModelKind::kThreeParameters);
    // Compute takes the same point as eleven text fields, the packed 31.3730774 split into 31, 37,
    // 30.774 and 110.2020552 into 110, 20, 20.552, with datum code "54"; its first three results
    // are dx, dy, dz.
    const ComputeOutcome calculator = Compute(
        {"3500532", "437330", "2600", "31", "37", "30.774", "110", "20", "20.552", "2580", "111"},
        "54");
    const std::string expected = std::string("--dx ") + calculator.results[0] + " --dy " +
                                 calculator.results[1] + " --dz " + calculator.results[2];
    EXPECT_EQ(expected, "--dx 78.268 --dy -94.685 --dz -57.174");
    EXPECT_EQ(CommonPointReport(points, solution),
              expected +
                  "\n点名\t北(m)\t东(m)\t高(m)\t平面(m)\t剔除后平面(m)\n"
                  "P1\t0.000\t0.000\t0.000\t0.000\t-\n"
                  "平面RMS 0.000 m，高程RMS 0.000 m，参与计算 1 点\n");
}

TEST(CommonPointReport, SevenParametersAddRotationsScaleAndTheBlunderLines) {
    // In the order dx, dy, dz, rx, ry, rz, ppm: rx 0.1234567 prints as 0.123457 and ppm 2.0000004
    // as 2.000000 at six decimals.
    const SevenParameters seven{1, -2, 3, 0.1234567, -1.5, 0, 2.0000004};
    EXPECT_EQ(ConvertOptions(seven, ShiftModelKind::kSevenParameters),
              "--dx 1.000 --dy -2.000 --dz 3.000 --rx 0.123457 --ry -1.500000 --rz 0.000000 "
              "--ppm 2.000000 --convention cf");
    // The three-parameter model drops the rotations, the scale and the convention option.
    EXPECT_EQ(ConvertOptions(seven, ShiftModelKind::kThreeParameters),
              "--dx 1.000 --dy -2.000 --dz 3.000");

    // No solver runs: the report is checked against exactly these fields, and point B, given
    // nothing, prints zeros.
    CommonPointSolution solution;
    solution.model = ShiftModelKind::kSevenParameters;
    solution.usedCount = 1;
    solution.points.resize(2);
    // The up value 0.0036 shows as 0.004 and the horizontal 0.0022 as 0.002 at three decimals.
    solution.points[0].residual = {0.001, -0.002, 0.0036, 0.0022};
    // Only the horizontal part of the leave-one-out residual is printed: 20.5 becomes 20.500.
    solution.points[0].leaveOneOut = Residual{0, 0, 0, 20.5};
    solution.points[0].probableBlunder = true;
    solution.points[0].blunderNote = "可能是粗差";
    solution.conditioning.illConditioned = true;
    solution.conditioning.warning = "范围过小";
    const std::vector<CommonPoint> points = {{.name = std::string("A")},
                                             {.name = std::string("B"), .use = false}};
    const std::string report = CommonPointReport(points, solution);
    EXPECT_NE(report.find("\nA\t0.001\t-0.002\t0.004\t0.002\t20.500\n"), std::string::npos)
        << report;
    // B has use = false, so "（未用）" follows its name, and having no leave-one-out residual it ends
    // in "-".
    EXPECT_NE(report.find("\nB（未用）\t0.000\t0.000\t0.000\t0.000\t-\n"), std::string::npos);
    // The blunder line comes before the warning line.
    EXPECT_NE(report.find("\n粗差点：A：可能是粗差\n警告：范围过小\n"), std::string::npos);
}

TEST(ParameterTable, NamesWithUnitsOverTheValues) {
    SevenParameters p;
    p.dx = -15.2031;
    p.dy = 12.5;
    p.dz = 0.00001;
    p.rx = 1.2;
    p.ry = -0.33333;
    p.rz = 0;
    p.ppm = 3.4904;
    // dz 0.00001 rounds to 0.000, ry -0.33333 to -0.3333 at four decimals, ppm 3.4904 to 3.490 at
    // three; the table has no final line break.
    EXPECT_EQ(ParameterTable(p, ShiftModelKind::kThreeParameters),
              "dx (m)\tdy (m)\tdz (m)\n-15.203\t12.500\t0.000");
    EXPECT_EQ(ParameterTable(p, ShiftModelKind::kSevenParameters),
              "dx (m)\tdy (m)\tdz (m)\trx (″)\try (″)\trz (″)\t尺度 (ppm)\n"
              "-15.203\t12.500\t0.000\t1.2000\t-0.3333\t0.0000\t3.490");
}

}  // namespace
}  // namespace wayfrel::calculator
