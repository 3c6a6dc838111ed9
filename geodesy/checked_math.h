#pragma once

#include <cmath>

#include "arithmetic_error.h"

// Arithmetic that reports faults instead of quietly producing infinities or
// NaN, so that every numeric routine either yields finite numbers or throws.
namespace wayfrel::checked {

inline double Div(double numerator, double divisor) {
    if (divisor == 0.0) {
        throw ArithmeticError("division by zero");
    }
    return numerator / divisor;
}

inline double Finite(double value) {
    if (!std::isfinite(value)) {
        throw ArithmeticError(std::isnan(value) ? "invalid operation" : "overflow");
    }
    return value;
}

inline double Sign(double x) {
    return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0);
}

}  // namespace wayfrel::checked
