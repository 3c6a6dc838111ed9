// The packed-angle conversions on any double: finite or ArithmeticError,
// never anything else, and the sign of the angle carries straight through.
// The text conversion also agrees with the plainly printed text.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/packed_angle.h"
#include "geodesy/three_parameter_shift.h"

namespace wayfrel::fuzz::packed_angle {
namespace {

// The value, or NaN for "threw ArithmeticError".
template <typename F>
double Outcome(F convert, double x, const char* name) {
    try {
        const double value = convert(x);
        WAYFREL_REQUIRE(std::isfinite(value), std::string(name) + "(" + Show(x) + ")");
        return value;
    } catch (const ArithmeticError&) {
        return std::nan("");
    }
}

template <typename F>
void CheckOne(F convert, double x, const char* name) {
    const double value = Outcome(convert, x, name);
    if (!std::isfinite(x)) {
        WAYFREL_REQUIRE(std::isnan(value), std::string(name) + " accepted " + Show(x));
        return;
    }
    const double mirrored = Outcome(convert, -x, name);
    WAYFREL_REQUIRE((std::isnan(value) && std::isnan(mirrored)) || mirrored == -value,
                    std::string(name) + "(" + Show(x) + ") = " + Show(value) + " but of " +
                        Show(-x) + " = " + Show(mirrored));
}

// The decimal degrees of a packed value read the slow, plain way: the value
// printed with 15 significant digits in fixed form, degrees before the point,
// two minute and seven second digits after it (missing ones count as zeros).
double ThroughPrintedText(double magnitude) {
    char scientific[64];
    std::snprintf(scientific, sizeof scientific, "%.14e", magnitude);
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    char fixed[512];
    std::snprintf(fixed, sizeof fixed, "%.*f", exponent < 14 ? 14 - exponent : 0, magnitude);
    const std::string text = fixed;
    const auto point = text.find('.');
    const std::string whole = text.substr(0, point);
    std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
    decimals.resize(9, '0');
    const double degrees = std::strtod(whole.c_str(), nullptr);
    const double minutes = std::strtod(decimals.substr(0, 2).c_str(), nullptr);
    const double seconds = std::strtod(decimals.substr(2, 7).c_str(), nullptr);
    return (degrees + minutes / 60.0) + seconds / 360000000.0;
}

}  // namespace

int Check(const uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    do {
        const double x = in.Double();
        CheckOne(DmsToRad, x, "DmsToRad");
        CheckOne(RadToDms, x, "RadToDms");
        CheckOne(PackedTextToDecimalDegrees, x, "PackedTextToDecimalDegrees");
        const double magnitude = std::fabs(x);
        if (magnitude >= 1e-30 && magnitude < 1e14) {
            const double expected = ThroughPrintedText(magnitude);
            const double actual = PackedTextToDecimalDegrees(magnitude);
            WAYFREL_REQUIRE(actual == expected, "PackedTextToDecimalDegrees(" + Show(magnitude) +
                                                    ") = " + Show(actual) +
                                                    ", printed text gives " + Show(expected));
        }
    } while (in.Remaining() > 0);
    return 0;
}

}  // namespace wayfrel::fuzz::packed_angle
