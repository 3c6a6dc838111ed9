// LeadingNumber on any text: a finite value or ArithmeticError, and a comma
// after the text never changes the reading.
#include <charconv>
#include <cmath>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "geodesy/arithmetic_error.h"
#include "text/leading_number.h"

namespace wayfrel::fuzz::leading_number {
namespace {

// The value, or NaN for "threw ArithmeticError" (never a real result).
double Read(std::string_view text) {
    try {
        const double value = LeadingNumber(text);
        WAYFREL_REQUIRE(std::isfinite(value), Show(value));
        return value;
    } catch (const ArithmeticError&) {
        return std::nan("");
    }
}

bool Same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

}  // namespace

int Check(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double value = Read(text);

    // A comma ends every number, so the next field can't leak into this one.
    WAYFREL_REQUIRE(Same(Read(text + ",9"), value), text);

    // The shortest text of a finite double reads back as that double.
    if (size >= sizeof(double)) {
        FuzzInput in(data, size);
        const double number = in.Double();
        if (std::isfinite(number)) {
            char shortest[64];
            const auto end = std::to_chars(shortest, shortest + sizeof shortest, number).ptr;
            const std::string written(shortest, end);
            WAYFREL_REQUIRE(Read(written) == number, written);
        }
    }
    return 0;
}

}  // namespace wayfrel::fuzz::leading_number
