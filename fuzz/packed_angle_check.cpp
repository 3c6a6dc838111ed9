// The packed-angle conversions on any double: finite or ArithmeticError,
// never anything else, and the sign of the angle carries straight through.
#include <cmath>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/datum.h"
#include "geodesy/packed_angle.h"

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

}  // namespace

int Check(const uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    do {
        const double x = in.Double();
        CheckOne(DmsToRad, x, "DmsToRad");
        CheckOne(RadToDms, x, "RadToDms");
        CheckOne(PackedTextToDecimalDegrees, x, "PackedTextToDecimalDegrees");
    } while (in.Remaining() > 0);
    return 0;
}

}  // namespace wayfrel::fuzz::packed_angle
