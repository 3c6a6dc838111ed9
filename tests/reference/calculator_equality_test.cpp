// The calculator's three-decimal DX, DY, DZ from the production shift
// solution against the frozen step-by-step routines, on 100,000 random field
// sets: plane points of every zone of China and WGS-84 points a plausible
// shift away, typed as the window takes them.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "calculator/calculator_core.h"
#include "reference_geodesy.h"

namespace wayfrel {
namespace {

std::string Fixed(double value, int decimals) {
    char text[64];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return std::string(text, end);
}

// Degrees, minutes and seconds fields of an angle in decimal degrees.
void AngleFields(double degrees, std::string& d, std::string& m, std::string& s) {
    const double whole = std::floor(degrees);
    const double minutes = (degrees - whole) * 60.0;
    const double wholeMinutes = std::floor(minutes);
    d = Fixed(whole, 0);
    m = Fixed(wholeMinutes, 0);
    s = Fixed(std::min((minutes - wholeMinutes) * 60.0, 59.99999), 5);
}

// The calculator's local datums.
constexpr std::string_view kDatums[] = {"54", "80", "2000"};

TEST(CalculatorEquality, SameThreeDecimalResults) {
    std::mt19937_64 random(5419802000);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int computed = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::string_view datum = kDatums[static_cast<std::size_t>(i) % std::size(kDatums)];
        const double l0 = (i % 3 == 0) ? 75 + 6 * std::floor(unit(random) * 11)
                                       : 75 + 3 * std::floor(unit(random) * 21);
        const double x = 1990000.0 + unit(random) * 4000000.0;
        const double y = 150000.0 + unit(random) * 700000.0;
        const double h = -200.0 + unit(random) * 7000.0;
        // The WGS-84 point: the plane point shifted by up to 500 m per axis.
        double B = 0, L = 0;
        reference::PlaneToWgs84(x, y, B, L, l0, h, 1000 * (unit(random) - 0.5),
                                1000 * (unit(random) - 0.5), 1000 * (unit(random) - 0.5), datum);
        calculator::Fields fields;
        fields[0] = Fixed(x, 3);
        fields[1] = Fixed(y, 3);
        fields[2] = Fixed(h, 3);
        AngleFields(B, fields[3], fields[4], fields[5]);
        AngleFields(L, fields[6], fields[7], fields[8]);
        fields[9] = Fixed(h - 50.0 + unit(random) * 100.0, 3);
        fields[10] = Fixed(l0, 0);

        const calculator::ComputeOutcome now = calculator::Compute(fields, datum);
        const calculator::ComputeOutcome old =
            calculator::Compute(fields, datum, &reference::SolveShiftParameters);
        ASSERT_EQ(now.kind, old.kind) << i;
        ASSERT_EQ(now.results, old.results) << i << ": " << fields[0] << " " << fields[1];
        computed += now.kind == calculator::ComputeOutcome::Kind::kComputed;
    }
    EXPECT_EQ(computed, 100000);
}

}  // namespace
}  // namespace wayfrel
