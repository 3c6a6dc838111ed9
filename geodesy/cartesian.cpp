/*
 * Converts between geodetic coordinates, with angles in the packed ddd.mmss form, and
 * earth-centred X, Y, Z on an ellipsoid given directly or looked up by datum code. The inverse is
 * a single closed-form step with no iteration. Divisions go through Div and results through
 * Finite, so any zero divisor or non-finite value throws ArithmeticError instead of yielding NaN
 * or infinity.
 */
#include "cartesian.h"

#include <cmath>

#include "checked_math.h"
#include "packed_angle.h"

namespace wayfrel {

using checked::Div;
using checked::Finite;

Coord3 GeodeticToCartesian(double B, double L, double H, std::string_view datumCode) {
    return GeodeticToCartesian(B, L, H, EllipsoidFor(datumCode));
}

Coord3 GeodeticToCartesian(double B, double L, double H, const Ellipsoid& ell) {
    const double e = ell.e;
    const double beta = DmsToRad(B);
    const double lambda = DmsToRad(L);

    const double sinBeta = std::sin(beta);
    const double eSin = e * sinBeta;
    // Prime-vertical radius a / √(1 − e²sin²β), with e² formed from the computed e rather than the
    // stored e².
    const double N = Div(ell.a, std::pow(1.0 - eSin * eSin, 0.5));
    const double cosBeta = std::cos(beta);
    const double X = ((N + H) * cosBeta) * std::cos(lambda);
    const double Y = ((N + H) * cosBeta) * std::sin(lambda);
    // The stored e² here and the computed e in N are not interchangeable.
    const double Z = (N * (1.0 - ell.storedE2) + H) * sinBeta;
    return Coord3{Finite(X), Finite(Y), Finite(Z)};
}

Coord3 CartesianToGeodetic(double X, double Y, double Z, std::string_view datumCode) {
    return CartesianToGeodetic(X, Y, Z, EllipsoidFor(datumCode));
}

Coord3 CartesianToGeodetic(double X, double Y, double Z, const Ellipsoid& ell) {
    const double a = ell.a;
    const double b = ell.b;
    const double ePrime = ell.ePrime;

    const double p = std::pow(Y * Y + X * X, 0.5);
    // Div throws when p = 0, that is, for a point on the polar axis.
    const double theta = std::atan(Div(Div(Z, p), ell.parametricDivisor));
    const double sinTheta = std::sin(theta);
    const double cosTheta = std::cos(theta);
    const double sin3 = sinTheta * sinTheta * sinTheta;
    const double cos3 = cosTheta * cosTheta * cosTheta;
    const double latitude =
        std::atan(Div(Z + (b * ePrime) * ePrime * sin3, p - (a * ell.storedE2) * cos3));

    // Height and N below use this packed-and-unpacked latitude, so they match the latitude that is
    // returned.
    const double C1 = RadToDms(Finite(latitude));
    // From here on the latitude is the one that went through the packed form.
    const double beta = DmsToRad(C1);
    const double cosBeta = std::cos(beta);
    const double eta2 = (ePrime * ePrime) * (cosBeta * cosBeta);
    const double N = ((a * a) / b) / std::pow(1.0 + eta2, 0.5);

    // atan(X/Y) lies in (−π/2, π/2), and the sign term moves it into 0…2π. For example, X = 0 and
    // Y > 0 gives π − π/2 − 0 = π/2, which is 90°. Y = 0 throws in Div.
    const double longitude =
        (kTwelveDigitPi - checked::Sign(Y) * 1.570796326795) - std::atan(Div(X, Y));
    const double C2 = RadToDms(Finite(longitude));
    // Dividing by sin β throws when the latitude is exactly zero.
    const double H = Div(Z, std::sin(beta)) - N * (1.0 - ell.storedE2);
    return Coord3{C1, C2, Finite(H)};
}

}  // namespace wayfrel
