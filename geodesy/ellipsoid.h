#pragma once

#include <string_view>

namespace wayfrel {

// A reference ellipsoid with the quantities the routines derive from a and b.
// The derived values are computed once, by exactly the expressions the routines
// would evaluate on every call, so caching them changes no result bit.
struct Ellipsoid {
    double a;         // semi-major axis, m
    double b;         // semi-minor axis, m
    double storedE2;  // first eccentricity squared as tabulated (not e·e)

    double e;                  // (1 − (b/a)²)^0.5
    double ePrime;             // ((a/b)² − 1)^0.5
    double n;                  // (1 − b/a) / (1 + b/a)
    double parametricDivisor;  // (1 − e·e)^0.5

    // Constant parts of the inverse Gauss-Krüger series.
    double rectifyingDivisor;  // 1 − e·e/4 − 3·e⁴/64 − 5·e⁶/256
    double sin2Coefficient;    // 3·n/2 − 27·n³/32
    double sin4Coefficient;    // 21·n²/16 − 55·n⁴/32
    double sin6Coefficient;    // 151·n³/96
};

// The ellipsoid of DatumCode "54" (Krasovsky 1940), "80" (IUGG 1975), "84"
// (WGS-84) or "2000" (CGCS2000). Any other code throws ArithmeticError.
const Ellipsoid& EllipsoidFor(std::string_view datumCode);

}  // namespace wayfrel
