/*
 * Builds the four reference ellipsoids once from their axes and tabulated e², and maps a datum
 * code to one of them. Derive precomputes the eccentricities, the third flattening and the
 * inverse-series constants that the projection routines read.
 */
#include "ellipsoid.h"

#include <cmath>
#include <string>

#include "arithmetic_error.h"
#include "checked_math.h"

namespace wayfrel {
namespace {

Ellipsoid Derive(double a, double b, double storedE2) {
    const double ratio = b / a;
    const double inverse = a / b;
    // pow(…, 0.5) is kept as in the routines' own expressions so the cached bits match. For
    // WGS-84, 1 − (b/a)² comes to about 0.0066944, beside the tabulated 0.00669437999013.
    const double e = std::pow(1.0 - ratio * ratio, 0.5);
    // For WGS-84 this is about 0.0016792, and its powers feed the three sine coefficients below.
    const double n = (1.0 - b / a) / (1.0 + b / a);
    return Ellipsoid{
        .a = a,
        .b = b,
        .storedE2 = storedE2,
        .e = e,
        .ePrime = std::pow(inverse * inverse - 1.0, 0.5),
        .n = n,
        .parametricDivisor = std::pow(1.0 - e * e, 0.5),
        .rectifyingDivisor =
            1.0 - e * e / 4.0 - 3.0 * std::pow(e, 4) / 64.0 - 5.0 * std::pow(e, 6) / 256.0,
        .sin2Coefficient = 3.0 * n / 2.0 - 27.0 * std::pow(n, 3) / 32.0,
        .sin4Coefficient = 21.0 * std::pow(n, 2) / 16.0 - 55.0 * std::pow(n, 4) / 32.0,
        .sin6Coefficient = 151.0 * std::pow(n, 3) / 96.0,
    };
}

const Ellipsoid kBeijing54 = Derive(6378245.0, 6356863.0188, 0.006693421622966);
const Ellipsoid kXian80 = Derive(6378140.0, 6356755.2882, 0.00669438499959);
const Ellipsoid kWgs84 = Derive(6378137.0, 6356752.3142, 0.00669437999013);
const Ellipsoid kCgcs2000 = Derive(6378137.0, 6356752.3141, 0.00669438002290);

}  // namespace

// Only these four exact spellings match; an option spelling such as "wgs84" falls through to the
// throw.
const Ellipsoid& EllipsoidFor(std::string_view datumCode) {
    if (datumCode == "54") {
        return kBeijing54;
    }
    if (datumCode == "80") {
        return kXian80;
    }
    if (datumCode == "84") {
        return kWgs84;
    }
    if (datumCode == "2000") {
        return kCgcs2000;
    }
    // An unknown code leaves no ellipsoid: its first use would divide by zero.
    throw ArithmeticError("division by zero: unknown datum code \"" + std::string(datumCode) +
                          "\"");
}

}  // namespace wayfrel
