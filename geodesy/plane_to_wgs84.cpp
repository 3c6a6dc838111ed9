#include "plane_to_wgs84.h"

#include <math.h>  // sincos

#include <cmath>
#include <cstdint>

#include "cartesian.h"
#include "checked_math.h"
#include "gauss_inverse.h"
#include "packed_angle.h"
#include "packed_text.h"

namespace wayfrel {
namespace {

// Degrees and minutes per radian as RadToDms takes them, and their reciprocals.
constexpr double kDegreesPerRadian = 180.0 / kTwelveDigitPi;
constexpr double kMinutesPerRadian = kDegreesPerRadian * 60.0;
constexpr double kRadiansPerDegree = 1.0 / kDegreesPerRadian;
constexpr double kRadiansPerMinute = 1.0 / kMinutesPerRadian;

// trunc of a non-negative value below 2^52, in two instructions (plain x86-64
// has no rounding instruction). Here a negative zero may come out as 0, which
// no later step can tell apart.
double Whole(double value) {
    return static_cast<double>(static_cast<std::int64_t>(value));
}

// RadToDms with its divisions by constants turned into multiplications: the
// same steps, the packed value may differ in its last bit. `x` is finite and
// moderate here.
double RadiansToPacked(double x) {
    const double s = checked::Sign(x);
    const double a = std::fabs(x);
    const double D = Whole(a * kDegreesPerRadian);
    const double rest = a - D * kRadiansPerDegree;
    const double M = Whole(rest * kMinutesPerRadian);
    const double S = (rest - M * kRadiansPerMinute) * 20.62648062;
    return ((S + D) + M * 0.01) * s;
}

// DmsToRad likewise. Where the minutes land a hair below a whole number the
// written minutes are read from the value's text, as DmsToRad does.
double PackedToRadians(double x) {
    const double s = checked::Sign(x);
    const double a = std::fabs(x) + 1e-15;
    const double D = Whole(a);
    const double minutesScaled = (a - D) * 100.0;
    const double M = Whole(minutesScaled);
    if (minutesScaled - M > 1.0 - 1e-9) {
        return DmsToRad(x);
    }
    const double r = (a - D) - M * 0.01;
    return ((M * (1.0 / 60.0) + D) + r * (1.0 / 0.36)) * s * (kTwelveDigitPi / 180.0);
}

// The packed form between the steps is not a mere change of units: its
// seconds scale 20.62648062 differs from 180·3600/π/10⁴ by 2.3e-10, which moves
// the angle by up to 7e-14 rad. The round trip is kept, without divisions.
double ThroughPacked(double radians) {
    return PackedToRadians(RadiansToPacked(radians));
}

struct SinCos {
    double sin;
    double cos;
};

SinCos SinCosOf(double angle) {
    SinCos result{};
    ::sincos(angle, &result.sin, &result.cos);
    return result;
}

// arctan v for |v| <= 1e-3, where the terms kept reach below 1e-21.
double SmallArctangent(double v) {
    const double z = v * v;
    return v + v * z * (-1.0 / 3.0 + z * (1.0 / 5.0 + z * (-1.0 / 7.0)));
}

// The longitude CartesianToGeodetic gives for Y > 0, kπ/2 − arctan(X/Y) with
// kπ = 3.14159265359, minus the true direction π/2 − arctan(X/Y): π/2 as the
// double nearest it plus the remainder.
constexpr double kHalfPiHigh = 1.5707963267948966;
constexpr double kHalfPiLow = 6.123233995736766e-17;
constexpr double kLongitudeOffset = (1.570796326795 - kHalfPiHigh) - kHalfPiLow;

// sin and cos of j/64 for the rectifying latitudes of the whole earth, from
// the library once.
constexpr int kTableSteps = 64;
constexpr int kTableSize = 102;  // j/64 up to just past π/2

struct SinCosTable {
    SinCos entries[kTableSize];
    SinCosTable() {
        for (int j = 0; j < kTableSize; ++j) {
            ::sincos(static_cast<double>(j) / kTableSteps, &entries[j].sin, &entries[j].cos);
        }
    }
};

// True when a − b is exact in double precision (Sterbenz: b/2 <= a <= 2b).
bool ExactDifference(double a, double b) {
    return (a >= 0.5 * b && a <= 2.0 * b) || (a <= 0.5 * b && a >= 2.0 * b);
}

// sin δ and cos δ − 1 by their Taylor series, for |δ| <= 0.25: the terms
// kept reach below 1e-18 of the result there. For |δ| <= 0.01 the shorter
// series reaches as far.
[[gnu::always_inline]] inline SinCos SmallAngle(double delta) {
    const double z = delta * delta;
    if (std::fabs(delta) <= 0.01) {
        return SinCos{delta + delta * z * (-1.0 / 6.0 + z * (1.0 / 120.0 + z * (-1.0 / 5040.0))),
                      z * (-0.5 + z * (1.0 / 24.0 + z * (-1.0 / 720.0 + z * (1.0 / 40320.0))))};
    }
    // Estrin's scheme: the powers in parallel instead of one long chain.
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double sinTail = ((-1.0 / 6.0) + z * (1.0 / 120.0)) +
                           z2 * ((-1.0 / 5040.0) + z * (1.0 / 362880.0)) +
                           z4 * ((-1.0 / 39916800.0) + z * (1.0 / 6227020800.0));
    const double cosTail =
        ((-0.5) + z * (1.0 / 24.0)) + z2 * ((-1.0 / 720.0) + z * (1.0 / 40320.0)) +
        z4 * (((-1.0 / 3628800.0) + z * (1.0 / 479001600.0)) + z2 * (-1.0 / 87178291200.0));
    return SinCos{delta + delta * z * sinTail, z * cosTail};
}

SinCos SinCosOfRectifying(double mu);

// sin and cos of `angle` from those of a `base` close by: the angle-sum
// identities with δ = angle − base, which must be exact, and the large terms
// added last, so the result is within about an ulp of the library's. Anything
// else goes to the library.
[[gnu::always_inline]] inline SinCos SinCosNear(double angle, double base, const SinCos& ofBase) {
    const double delta = angle - base;
    if (!(std::fabs(delta) <= 0.25) || !ExactDifference(angle, base)) {
        return SinCosOf(angle);
    }
    const SinCos d = SmallAngle(delta);  // sin δ, cos δ − 1
    return SinCos{ofBase.sin + (ofBase.cos * d.sin + ofBase.sin * d.cos),
                  ofBase.cos + (ofBase.cos * d.cos - ofBase.sin * d.sin)};
}

// The region where the fused steps cannot meet a fault the step-by-step
// routines would raise: the earth-centred point is at least 100 km from the
// polar axis, at least 1 m from the equatorial plane and from the plane of
// longitude 0/180, and within 1e12 m. Then no divisor is zero, the latitude
// is not 0 and the height the last step drops is finite.
bool InFusedRegion(double X, double Y, double Z, double p) {
    return p >= 1e5 && p < 1e12 && std::fabs(Y) >= 1.0 && std::fabs(Z) >= 1.0 &&
           std::fabs(Z) < 1e12 && std::fabs(X) < 1e12;
}

// sin μ and cos μ from the nearest table entry: δ = μ − j/64 is exact (|δ| <=
// 1/128 and j/64 within a factor 2 of μ, or j = 0).
SinCos SinCosOfRectifying(double mu) {
    static const SinCosTable table;
    const double scaled = std::fabs(mu) * kTableSteps;
    if (!(scaled < kTableSize - 1)) {
        return SinCosOf(mu);
    }
    const int j = static_cast<int>(scaled + 0.5);
    const SinCos near =
        SinCosNear(std::fabs(mu), static_cast<double>(j) / kTableSteps, table.entries[j]);
    return SinCos{mu < 0.0 ? -near.sin : near.sin, near.cos};
}

}  // namespace

PlaneToWgs84Converter::PlaneToWgs84Converter(double L0, double H, double DX, double DY, double DZ,
                                             const Ellipsoid& local)
    : local_(&local), L0_(L0), H_(H), DX_(DX), DY_(DY), DZ_(DZ) {
    const Ellipsoid& wgs84 = EllipsoidFor("84");
    const double e2 = local.e * local.e;
    const double c = (local.a * local.a) / local.b;
    const double cRoot = c * std::sqrt(1.0 - e2);
    k_ = Constants{
        .a = local.a,
        .e = local.e,
        .e2 = e2,
        .ePrime2 = local.ePrime * local.ePrime,
        .oneMinusStoredE2 = 1.0 - local.storedE2,
        .inverseARectifying = 1.0 / (local.a * local.rectifyingDivisor),
        .inverseNfTimesRootW = 1.0 / cRoot,
        .NfOverMfTimesW = cRoot / (local.a * (1.0 - e2)),
        .sin2 = local.sin2Coefficient,
        .sin4 = local.sin4Coefficient,
        .sin6 = local.sin6Coefficient,
        .parametricDivisor = wgs84.parametricDivisor,
        .bePrime2 = (wgs84.b * wgs84.ePrime) * wgs84.ePrime,
        .aStoredE2 = wgs84.a * wgs84.storedE2,
    };
    try {
        L0Radians_ = DmsToRad(L0);
        ::sincos(L0Radians_, &L0Sin_, &L0Cos_);
        L0Valid_ = true;
    } catch (const ArithmeticError&) {
        L0Valid_ = false;  // every conversion takes the step-by-step routines and fails there
    }
}

bool PlaneToWgs84Converter::SameRun(double L0, double H, double DX, double DY, double DZ,
                                    const Ellipsoid& local) const {
    return &local == local_ && L0 == L0_ && H == H_ && DX == DX_ && DY == DY_ && DZ == DZ_;
}

Coord3 PlaneToWgs84Converter::StepByStep(double x, double y) const {
    const Coord3 plane = GaussInverse(x, y, L0_, *local_);
    const Coord3 localXyz = GeodeticToCartesian(plane.C1, plane.C2, H_, *local_);
    const Coord3 wgs84 =
        CartesianToGeodetic(checked::Finite(localXyz.C1 + DX_), checked::Finite(localXyz.C2 + DY_),
                            checked::Finite(localXyz.C3 + DZ_), EllipsoidFor("84"));
    return Coord3{wgs84.C1, wgs84.C2, 0.0};
}

Coord3 PlaneToWgs84Converter::ConvertPacked(double x, double y) const {
    if (!L0Valid_) {
        return StepByStep(x, y);
    }
    const Constants& k = k_;
    // Inverse Gauss-Krüger: footpoint latitude with sin 2μ, sin 4μ and sin 6μ
    // from sin μ and cos μ by the double-angle identities (the series' small
    // coefficients make their last-bit errors vanish in Bf). Every later sine
    // and cosine comes from those of μ or of the central meridian.
    const double mu = x * k.inverseARectifying;
    const SinCos ofMu = SinCosOfRectifying(mu);
    const double sin2 = 2.0 * ofMu.sin * ofMu.cos;
    const double cos2Mu = (ofMu.cos - ofMu.sin) * (ofMu.cos + ofMu.sin);
    const double sin4 = 2.0 * sin2 * cos2Mu;
    const double cos4 = (cos2Mu - sin2) * (cos2Mu + sin2);
    const double sin6 = sin4 * cos2Mu + cos4 * sin2;
    const double Bf = mu + k.sin2 * sin2 + k.sin4 * sin4 + k.sin6 * sin6;

    const SinCos f = SinCosNear(Bf, mu, ofMu);
    const double inverseCos = 1.0 / f.cos;
    const double tanBf = f.sin * inverseCos;
    const double cos2 = f.cos * f.cos;
    const double eta2 = k.ePrime2 * cos2;
    const double t2 = tanBf * tanBf;
    const double t4 = t2 * t2;
    // Mf = a(1 − e²)/w^1.5 and Nf = c/(1 + e′²cos²Bf)^0.5 with
    // w = 1 − e²sin²Bf; as 1 + e′²cos²Bf = w/(1 − e²), both rest on √w.
    const double w = 1.0 - k.e2 * (f.sin * f.sin);
    const double rootW = std::sqrt(w);
    const double D = (y - 500000.0) * rootW * k.inverseNfTimesRootW;
    const double NfTanOverMf = tanBf * w * k.NfOverMfTimesW;

    const double D2 = D * D;
    const double D3 = D2 * D;
    const double D4 = D2 * D2;
    const double D5 = D4 * D;
    const double D6 = D4 * D2;
    const double Bl =
        Bf -
        NfTanOverMf * (D2 * 0.5 - (5.0 + 3.0 * t2 + eta2 - 9.0 * t2 * eta2) * D4 * (1.0 / 24.0) +
                       (61.0 + 90.0 * t2 + 45.0 * t4) * D6 * (1.0 / 720.0));
    const double Ll = L0Radians_ + (D - (1.0 + 2.0 * t2 + eta2) * D3 * (1.0 / 6.0) +
                                    (5.0 + 28.0 * t2 + 6.0 * eta2 + 8.0 * t2 * eta2 + 24.0 * t4) *
                                        D5 * (1.0 / 120.0)) *
                                       inverseCos;
    if (!(std::fabs(Bl) < 1e3 && std::fabs(Ll) < 1e3)) {
        return StepByStep(x, y);
    }

    // Local geodetic to earth-centred, shifted, from the latitude and
    // longitude as their packed forms give them.
    const double beta = ThroughPacked(Bl);
    const double lambda = ThroughPacked(Ll);
    const SinCos b = SinCosNear(beta, mu, ofMu);
    const SinCos l = SinCosNear(lambda, L0Radians_, SinCos{L0Sin_, L0Cos_});
    const double eSin = k.e * b.sin;
    const double N = k.a / std::sqrt(1.0 - eSin * eSin);
    const double X = ((N + H_) * b.cos) * l.cos + DX_;
    const double Y = ((N + H_) * b.cos) * l.sin + DY_;
    const double Z = (N * k.oneMinusStoredE2 + H_) * b.sin + DZ_;
    const double p = std::sqrt(Y * Y + X * X);
    if (!InFusedRegion(X, Y, Z, p)) {
        return StepByStep(x, y);
    }

    // Earth-centred to WGS-84 latitude and longitude; θ = arctan t with
    // t = Z/(p·√(1 − e²)), so sin θ and cos θ are Z and p·√(1 − e²) over
    // their hypotenuse. The height is not needed.
    const double scaledP = p * k.parametricDivisor;
    const double inverseRadius = 1.0 / std::sqrt(scaledP * scaledP + Z * Z);
    const double cosTheta = scaledP * inverseRadius;
    const double sinTheta = Z * inverseRadius;
    const double sin3 = sinTheta * sinTheta * sinTheta;
    const double cos3 = cosTheta * cosTheta * cosTheta;
    const double numerator = Z + k.bePrime2 * sin3;
    const double denominator = p - k.aStoredE2 * cos3;

    // Both angles lie within a few hundred metres of the local ones, whose
    // sines and cosines are at hand: each is the local angle plus the small
    // arctangent of the direction turned by it.
    double latitude = 0.0;
    const double turnedAcross = numerator * b.cos - denominator * b.sin;
    const double turnedAlong = denominator * b.cos + numerator * b.sin;
    const double eastAcross = Y * l.cos - X * l.sin;
    const double eastAlong = X * l.cos + Y * l.sin;
    // One division for both quotients: they are small, so the extra
    // roundings of the products stay far below the last place of the angles.
    const double inverseAlongs = 1.0 / (turnedAlong * eastAlong);
    const double latitudeTan = turnedAcross * eastAlong * inverseAlongs;
    const double longitudeTan = eastAcross * turnedAlong * inverseAlongs;
    if (std::fabs(beta) < 1.5 && turnedAlong > 0.0 && std::fabs(latitudeTan) <= 1e-3) {
        latitude = beta + SmallArctangent(latitudeTan);
    } else {
        latitude = std::atan(numerator / denominator);
    }

    // For Y > 0 the longitude is π/2 − arctan(X/Y) with the shortened π:
    // the true direction plus kLongitudeOffset.
    double longitude = 0.0;
    if (lambda > 0.25 && lambda < 2.9 && eastAlong > 0.0 && std::fabs(longitudeTan) <= 1e-3) {
        longitude = lambda + (SmallArctangent(longitudeTan) + kLongitudeOffset);
    } else {
        longitude = (kTwelveDigitPi - checked::Sign(Y) * 1.570796326795) - std::atan(X / Y);
    }
    return Coord3{RadiansToPacked(latitude), RadiansToPacked(longitude), 0.0};
}

void PlaneToWgs84Converter::Convert(double x, double y, double& B, double& L) const {
    const Coord3 packed = ConvertPacked(x, y);
    const double latitude = PackedTextToDecimalDegrees(packed.C1);
    const double longitude = PackedTextToDecimalDegrees(packed.C2);
    B = latitude;
    L = longitude;
}

}  // namespace wayfrel
