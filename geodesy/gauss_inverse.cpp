#include "gauss_inverse.h"

#include <cmath>

#include "checked_math.h"
#include "packed_angle.h"

namespace wayfrel {

using checked::Div;
using checked::Finite;

Coord3 GaussInverse(double x, double y, double L0, std::string_view datumCode) {
    return GaussInverse(x, y, L0, EllipsoidFor(datumCode));
}

// The terms kept (η² to first order, no η⁴, no sin 8μ) are part of the
// results and must stay exactly as they are. Integer powers of per-point
// values are products of the squares, evaluated once each.
Coord3 GaussInverse(double x, double y, double L0, const Ellipsoid& ell) {
    const double a = ell.a;
    const double b = ell.b;
    const double e = ell.e;
    const double ePrime = ell.ePrime;

    const double mu = (x / a) / ell.rectifyingDivisor;
    const double Bf = mu + ell.sin2Coefficient * std::sin(2.0 * mu) +
                      ell.sin4Coefficient * std::sin(4.0 * mu) +
                      ell.sin6Coefficient * std::sin(6.0 * mu);

    const double sinBf = std::sin(Bf);
    const double cosBf = std::cos(Bf);
    const double tanBf = std::tan(Bf);
    const double cos2 = cosBf * cosBf;
    const double eta2 = ePrime * ePrime * cos2;
    const double t2 = tanBf * tanBf;
    const double t4 = t2 * t2;

    const double e2 = e * e;
    const double Mf = Div(a * (1.0 - e2), std::pow(1.0 - e2 * (sinBf * sinBf), 1.5));
    const double Nf = Div((a * a) / b, std::pow(cos2 * (ePrime * ePrime) + 1.0, 0.5));

    const double D = Div(y - 500000.0, Nf);
    const double D2 = D * D;
    const double D3 = D2 * D;
    const double D4 = D2 * D2;
    const double D5 = D4 * D;
    const double D6 = D4 * D2;

    const double B = Bf - Div(Nf * tanBf, Mf) *
                              (D2 / 2.0 - (5.0 + 3.0 * t2 + eta2 - 9.0 * t2 * eta2) * D4 / 24.0 +
                               (61.0 + 90.0 * t2 + 45.0 * t4) * D6 / 720.0);
    const double L =
        DmsToRad(L0) +
        Div(D - (1.0 + 2.0 * t2 + eta2) * D3 / 6.0 +
                (5.0 + 28.0 * t2 + 6.0 * eta2 + 8.0 * t2 * eta2 + 24.0 * t4) * D5 / 120.0,
            cosBf);

    return Coord3{RadToDms(Finite(B)), RadToDms(Finite(L)), 0.0};
}

}  // namespace wayfrel
