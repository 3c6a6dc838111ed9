/*
 * Checks the calculator core through its public functions. It covers which texts count as one
 * number, how the angle text is assembled and read, and how results are formatted. It also runs
 * Compute on a known example point with the real solver, and with spy solvers that capture their
 * inputs, throw, or must never be called. The range cases match messages by prefix, so each names
 * only as much of the message as it needs.
 */
#include "calculator_core.h"

#include <gtest/gtest.h>

#include "geodesy/arithmetic_error.h"

namespace wayfrel::calculator {
namespace {

// A full field set whose shift on datum "54" is checked below: B 31°37′30.774″, L 110°20′20.552″,
// Lo 111, and a Y with no zone number.
const Fields kExample = {"3500532", "437330", "2600",   "31",   "37", "30.774",
                         "110",     "20",     "20.552", "2580", "111"};

TEST(FieldPasses, WholeTextMustBeOneNumber) {
    struct Case {
        const char* text;
        bool passes;
    };
    // Covers signs, bare points, both exponent letters, surrounding blanks, and texts with extra
    // characters such as "&H10", "1,5", "--5" and "5-".
    const Case cases[] = {
        {"31", true},     {"  31\t", true}, {"-5", true},   {"+5", true},   {"5.", true},
        {".5", true},     {"30.774", true}, {"1e5", true},  {"1E-5", true}, {"2d+3", true},
        {"1e308", true},  {"", false},      {"   ", false}, {"abc", false}, {"1.2.3", false},
        {"1e", false},    {"1e+", false},   {".", false},   {"-", false},   {"1 2", false},
        {"31abc", false}, {"&H10", false},  {"1,5", false}, {"e5", false},  {"--5", false},
        {"5-", false},    {"3\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldPasses(c.text), c.passes) << '"' << c.text << '"';
    }
}

// Each field by the caption the user sees beside it; the two H fields by
// their row.
TEST(FieldMessage, NamesTheFieldsCaption) {
    EXPECT_EQ(FieldMessage(0), "请输入有效 X 数据");
    EXPECT_EQ(FieldMessage(2), "请输入有效 H（X、Y行）数据");
    EXPECT_EQ(FieldMessage(3), "请输入有效 B（度）数据");
    EXPECT_EQ(FieldMessage(4), "请输入有效 B（分）数据");
    EXPECT_EQ(FieldMessage(5), "请输入有效 B（秒）数据");
    EXPECT_EQ(FieldMessage(6), "请输入有效 L（度）数据");
    EXPECT_EQ(FieldMessage(8), "请输入有效 L（秒）数据");
    EXPECT_EQ(FieldMessage(9), "请输入有效 H（B、L行）数据");
    EXPECT_EQ(FieldMessage(10), "请输入有效 Lo 数据");
    EXPECT_EQ(FieldMessage(11), "");
}

TEST(AssembleAngle, TextAndValue) {
    struct Case {
        const char *d, *m, *s, *text;
        double value;
    };
    // Traced example: "31", "00", "30.774" give the minutes "00" and the seconds 30.774 × 100000 =
    // 3077400, so the text is "31.003077400".
    const Case cases[] = {
        {"31", "00", "30.774", "31.003077400", 31.0030774},
        {"110", "20", "23.752", "110.202375200", 110.2023752},
        {"31", "5", "7.5", "31.050750000", 31.05075},
        {"31", "5", "5", "31.050500000", 31.0505},
        {"31", "00", "7.123456", "31.000712346", 31.000712346},  // seconds rounded at 10⁻⁵
        {"31.5", "00", "30.774", "31.5.003077400", 31.5},  // a point in the degrees ends the number
        {" 31", " 37 ", " 30.774", " 31.373077400", 31.3730774},  // degrees as typed
        {"31", "4.5", "0", "31.050000000", 31.05},                // half minutes round up
        {"31", "-0.2", "-0.000001", "31.000000000", 31.0},        // no "-00", no "-0000000"
        {"31", "1e1", "2e1", "31.102000000", 31.102},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AssembleAngleText(c.d, c.m, c.s), c.text) << c.d << ' ' << c.m << ' ' << c.s;
        EXPECT_DOUBLE_EQ(AssembleAngle(c.d, c.m, c.s), c.value) << c.text;
    }
}

TEST(AssembleAngle, HugeMinutesWrittenInFullAndSecondsOverflowThrow) {
    // Minutes of 1e20 give 21 digits, followed by the seven zeros of the seconds.
    EXPECT_EQ(AssembleAngleText("31", "1e20", "0"), "31.1000000000000000000000000000");
    EXPECT_THROW(AssembleAngleText("31", "00", "1e308"), ArithmeticError);  // × 10⁵ overflows
    EXPECT_THROW(AssembleAngleText("31", "00", "1e400"), ArithmeticError);  // no double at all
}

TEST(FormatResult, PatternZeroPointThreeDecimals) {
    struct Case {
        double value;
        const char* text;
    };
    // -0.5 keeps its sign because it does not round to zero, and 0.9996 rounds up into the units.
    const Case cases[] = {
        {-12.3456, "-12.346"}, {5, "5.000"},     {0.0004, "0.000"}, {-0.0004, "0.000"},
        {78.2679, "78.268"},   {-0.5, "-0.500"}, {0.9996, "1.000"}, {1234567.8, "1234567.800"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatResult(c.value), c.text) << c.value;
    }
}

TEST(Compute, ExampleGivesTheShift) {
    const ComputeOutcome out = Compute(kExample, "54");
    ASSERT_EQ(out.kind, ComputeOutcome::Kind::kComputed);
    EXPECT_EQ(out.results[0], "78.268");
    EXPECT_EQ(out.results[1], "-94.685");
    EXPECT_EQ(out.results[2], "-57.174");
}

TEST(Compute, SolverReceivesDesignDefaultsInOrder) {
    for (const char* datum : {"54", "80", "2000"}) {
        ShiftInputs got;
        const ComputeOutcome out =
            Compute(DesignDefaults(), datum,
                    [&](double x, double y, double B84, double L84, double L0, double H, double H84,
                        double& DX, double& DY, double& DZ, std::string_view code) {
                        // Captures what the solver receives. B84 and L84 are the packed angles
                        // assembled from the degree, minute and second fields.
                        got = {x, y, B84, L84, L0, H, H84, std::string(code)};
                        DX = 1;
                        DY = -2;
                        DZ = 3.0005;
                    });
        ASSERT_EQ(out.kind, ComputeOutcome::Kind::kComputed);
        EXPECT_EQ(got.x, 3500532);
        EXPECT_EQ(got.y, 437330);
        EXPECT_DOUBLE_EQ(got.B84, 31.0030774);
        EXPECT_DOUBLE_EQ(got.L84, 110.2023752);
        // Y 437330 has no zone, so L0 is Lo as typed.
        EXPECT_EQ(got.L0, 111);
        EXPECT_EQ(got.H, 2600);
        EXPECT_EQ(got.H84, 2600);
        EXPECT_EQ(got.datumCode, datum);
        EXPECT_EQ(out.results[0], "1.000");
        EXPECT_EQ(out.results[1], "-2.000");
    }
}

TEST(Compute, FirstFailingFieldStopsTheCheck) {
    Fields fields = kExample;
    fields[0] = "";
    fields[10] = "abc";
    bool called = false;
    const auto spy = [&](double, double, double, double, double, double, double, double&, double&,
                         double&, std::string_view) { called = true; };
    ComputeOutcome out = Compute(fields, "54", spy);
    EXPECT_EQ(out.kind, ComputeOutcome::Kind::kBadField);
    EXPECT_EQ(out.badField, 0u);
    EXPECT_EQ(out.message, "请输入有效 X 数据");

    // Each field in turn is made a single blank, and each time that field, and no other, is named.
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        fields = kExample;
        fields[i].assign(1, ' ');  // all blank
        out = Compute(fields, "54", spy);
        EXPECT_EQ(out.kind, ComputeOutcome::Kind::kBadField);
        EXPECT_EQ(out.badField, i);
        EXPECT_EQ(out.message, FieldMessage(i));
    }
    // No failing field may reach the solver.
    EXPECT_FALSE(called);
}

TEST(Compute, ArithmeticFaultsBecomeFailureNotCrash) {
    Fields fields = kExample;
    fields[0] = "1e999";  // passes the check, does not fit a double: named as out of range
    const ComputeOutcome tooLarge = Compute(fields, "54");
    EXPECT_EQ(tooLarge.kind, ComputeOutcome::Kind::kBadField);
    EXPECT_EQ(tooLarge.badField, 0u);

    const ComputeOutcome out =
        Compute(kExample, "54",
                [](double, double, double, double, double, double, double, double&, double&,
                   double&, std::string_view) { throw ArithmeticError("division by zero"); });
    EXPECT_EQ(out.kind, ComputeOutcome::Kind::kFailed);
    // No one step fails on its own here: every value it read is named.
    EXPECT_EQ(out.message,
              "计算失败：X 3500532、Y 437330、H（X、Y行） 2600、B 31°37′30.774″、"
              "L 110°20′20.552″、H（B、L行） 2580、Lo 111：这些数据合在一起无法计算");
}

// Every field against what it can be: absurd values stop naming the field and
// its value, before any computation.
TEST(Compute, ValuesOutsideTheirRangeStopNamingTheField) {
    // Field 9 appears twice: once below the range of a double and once merely too high.
    const struct {
        std::size_t field;
        const char* text;
        const char* says;
    } cases[] = {
        {0, "1", "X 1：须在100000～6700000米之间"},
        {0, "1e308", "X 1e308："},
        {0, "1e400", "X 1e400：须在100000～6700000米之间"},  // beyond a double
        {9, "-1e999", "H（B、L行） -1e999：高程须在"},
        {1, "99437330", "Y 99437330：带号99不是3°带或6°带带号"},
        {1, "37950000", "Y 37950000：去掉带号后的东坐标须在100000～900000米之间"},
        {2, "-1001", "H（X、Y行） -1001：高程须在-1000～10000米之间"},
        {3, "91", "B（度） 91：须在0～90之间"},
        {4, "60", "B（分） 60：分须在0～60之间"},
        {5, "1e308", "B（秒） 1e308：秒须在0～60之间"},
        {6, "-1", "L（度） -1：须在0～180之间"},
        {7, "-0.5", "L（分） -0.5："},
        {8, "60", "L（秒） 60：秒须"},
        {9, "1e300", "H（B、L行） 1e300：高程须在-1000～10000米之间"},
        {10, "111.6", "Lo 111.6：分须小于60（111.6 表示 111°60′）"},
        {10, "400", "Lo 400：须在0～180之间"},
    };
    bool called = false;
    const auto spy = [&](double, double, double, double, double, double, double, double&, double&,
                         double&, std::string_view) { called = true; };
    for (const auto& c : cases) {
        Fields fields = kExample;
        fields[c.field] = c.text;
        const ComputeOutcome out = Compute(fields, "54", spy);
        EXPECT_EQ(out.kind, ComputeOutcome::Kind::kBadField) << c.text;
        EXPECT_EQ(out.badField, c.field) << c.text;
        // rfind at position 0 returns 0 only when the message starts with the expected text.
        EXPECT_EQ(out.message.rfind(c.says, 0), 0u) << out.message;
    }
    EXPECT_FALSE(called);
}

// A zone number in front of Y names the meridian; the example gives its
// shift either way.
TEST(Compute, AZoneNumberInYSetsTheMeridian) {
    Fields fields = kExample;
    const ComputeOutcome plain = Compute(fields, "54");
    // "37437330" puts zone 37 in front of the same easting. Lo "0" would give a different meridian
    // if it were used, so equal results show Y's zone supplies the meridian.
    fields[1] = "37" + fields[1];
    fields[10] = "0";
    const ComputeOutcome zoned = Compute(fields, "54");
    ASSERT_EQ(zoned.kind, ComputeOutcome::Kind::kComputed) << zoned.message;
    EXPECT_EQ(zoned.results, plain.results);
    // The example's shift is shorter than kSuspectShift.
    EXPECT_TRUE(plain.warning.empty());
}

// A shift far beyond any real datum difference is computed, with a warning
// naming the likely causes.
TEST(Compute, AShiftLongerThanAKilometreIsWarnedAbout) {
    Fields fields = kExample;
    // Field 3 passes its range check, and the assembled text reads as 31.6, far from the example's
    // 31.3730774, so the computed shift exceeds kSuspectShift.
    fields[3] = "31.6";  // 31°37′ typed as decimal degrees
    fields[4] = "0";
    fields[5] = "0";
    const ComputeOutcome out = Compute(fields, "54");
    ASSERT_EQ(out.kind, ComputeOutcome::Kind::kComputed);
    EXPECT_NE(out.warning.find("ddd.mmss"), std::string::npos) << out.warning;
}

}  // namespace
}  // namespace wayfrel::calculator
