#include "wgs84_to_plane_converter.h"

#include <math.h>  // sincos

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "shift_model.h"
#include "zone.h"

namespace wayfrel {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr double kFalseEasting = 500000.0;
// Where Wgs84ToPlane stops.
constexpr double kReachDegrees = 35.0;
// Longitude differences this close to a zone edge or to the reach (about
// 6 mm on the ground) go step by step, so that the meridian chosen and the
// refusal are exactly those of Wgs84ToPlane. The fused cosine is good to
// about 1e-14 rad there.
constexpr double kEdgeMarginRadians = 1e-9;
// The fused domain.
constexpr double kLatitudeLimit = 89.0;
constexpr double kHeightLimit = 10000.0;
constexpr double kLocalHeightLimit = 12000.0;
constexpr double kAutomaticLongitudeLimit = 179.0;
// Half a millimetre ± this, in millimetres: the fused value may lie on the
// other side of a rounding edge than the step-by-step one.
constexpr double kGuardMillimetres = 1e-3;

struct SinCos {
    double sin;
    double cos;
};

SinCos SinCosOf(double angle) {
    SinCos result{};
    ::sincos(angle, &result.sin, &result.cos);
    return result;
}

// True when `value` written to three decimals could round either way
// between the fused and the step-by-step value.
// Values are below 10⁸ m here, so the millimetres fit an integer; the
// fraction keeps the sign of the value.
bool NearHalfMillimetre(double value) {
    const double millimetres = value * 1000.0;
    const double fraction =
        millimetres - static_cast<double>(static_cast<std::int64_t>(millimetres));
    return std::fabs(std::fabs(fraction) - 0.5) < kGuardMillimetres;
}

double Flattening(const Ellipsoid& e) {
    return (e.a - e.b) / e.a;
}

bool AllFinite(const double (&m)[3][3]) {
    for (const auto& row : m) {
        for (const double v : row) {
            if (!std::isfinite(v)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

Wgs84ToPlaneConverter::Wgs84ToPlaneConverter(const Ellipsoid& local,
                                             const ReverseParameters& parameters)
    : exact_(local, parameters), parameters_(parameters) {
    const SevenParameters shift{parameters.dx, parameters.dy, parameters.dz, parameters.rx,
                                parameters.ry, parameters.rz, parameters.ppm};
    sevenParameter_ = !shift.IsThreeParameter();
    if (sevenParameter_) {
        // BursaWolfInverse's adjugate over its determinant, as one matrix.
        const double rx = parameters.rx * kRadiansPerArcSecond;
        const double ry = parameters.ry * kRadiansPerArcSecond;
        const double rz = parameters.rz * kRadiansPerArcSecond;
        const double m = 1.0 + parameters.ppm * 1e-6;
        const double det = m * (1.0 + (rx * rx + ry * ry + rz * rz));
        scaleChange_ = 1.0 - 1.0 / m;
        const double adjugate[3][3] = {{1.0 + rx * rx, rx * ry - rz, rx * rz + ry},
                                       {rx * ry + rz, 1.0 + ry * ry, ry * rz - rx},
                                       {rx * rz - ry, ry * rz + rx, 1.0 + rz * rz}};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                inverse_[i][j] = adjugate[i][j] / det;
            }
        }
    }

    const Ellipsoid& wgs84 = EllipsoidFor("84");
    const double wf = Flattening(wgs84);
    wA_ = wgs84.a;
    wE2_ = wf * (2.0 - wf);
    wOneMinusE2_ = (1.0 - wf) * (1.0 - wf);

    const double f = Flattening(local);
    a_ = local.a;
    e2_ = f * (2.0 - f);
    bOverA_ = 1.0 - f;
    aOverB_ = 1.0 / bOverA_;
    oneMinusE2_ = bOverA_ * bOverA_;
    e2OverOneMinusE2_ = e2_ / oneMinusE2_;
    semiMajorChange_ = a_ - wA_;
    inverseWgsA_ = 1.0 / wA_;
    const double b = a_ * bOverA_;
    ePrime2B_ = e2_ / (bOverA_ * bOverA_) * b;
    e2A_ = e2_ * a_;

    const double n = f / (2.0 - f);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
    // Conformal latitude χ = φ + Σ ck sin 2kφ.
    double chi[7];
    chi[0] = 0.0;
    chi[1] = -2.0 * n + 2.0 / 3 * n2 + 4.0 / 3 * n3 - 82.0 / 45 * n4 + 32.0 / 45 * n5 +
             4642.0 / 4725 * n6;
    chi[2] = 5.0 / 3 * n2 - 16.0 / 15 * n3 - 13.0 / 9 * n4 + 904.0 / 315 * n5 - 1522.0 / 945 * n6;
    chi[3] = -26.0 / 15 * n3 + 34.0 / 21 * n4 + 8.0 / 5 * n5 - 12686.0 / 2835 * n6;
    chi[4] = 1237.0 / 630 * n4 - 12.0 / 5 * n5 - 24832.0 / 14175 * n6;
    chi[5] = -734.0 / 315 * n5 + 109598.0 / 31185 * n6;
    chi[6] = 444337.0 / 155925 * n6;
    // Krüger's series from the Gauss-Schreiber to the Gauss-Krüger plane.
    double alpha[7];
    alpha[0] = 0.0;
    alpha[1] = n / 2 - 2.0 / 3 * n2 + 5.0 / 16 * n3 + 41.0 / 180 * n4 - 127.0 / 288 * n5 +
               7891.0 / 37800 * n6;
    alpha[2] = 13.0 / 48 * n2 - 3.0 / 5 * n3 + 557.0 / 1440 * n4 + 281.0 / 630 * n5 -
               1983433.0 / 1935360 * n6;
    alpha[3] = 61.0 / 240 * n3 - 103.0 / 140 * n4 + 15061.0 / 26880 * n5 + 167603.0 / 181440 * n6;
    alpha[4] = 49561.0 / 161280 * n4 - 179.0 / 168 * n5 + 6601661.0 / 7257600 * n6;
    alpha[5] = 34729.0 / 80640 * n5 - 3418889.0 / 1995840 * n6;
    alpha[6] = 212378941.0 / 319334400 * n6;
    a1_ = a_ / (1.0 + n) * (1.0 + n2 / 4 + n4 / 64 + n6 / 256);
    // Σ ck sin 2kx = sin 2x·Σ ck U(k−1)(cos 2x) with Chebyshev's U0 = 1,
    // U1 = 2v, U2 = 4v² − 1, U3 = 8v³ − 4v, U4 = 16v⁴ − 12v² + 1,
    // U5 = 32v⁵ − 32v³ + 6v: the sums as polynomials in v = cos 2x.
    const auto powers = [](const double(&k)[7], double(&q)[6]) {
        q[0] = k[1] - k[3] + k[5];
        q[1] = 2 * k[2] - 4 * k[4] + 6 * k[6];
        q[2] = 4 * k[3] - 12 * k[5];
        q[3] = 8 * k[4] - 32 * k[6];
        q[4] = 16 * k[5];
        q[5] = 32 * k[6];
    };
    powers(chi, conformal_);
    powers(alpha, kruger_);

    fixed_ = parameters.lo.has_value();
    const double halfWidth = parameters.zoneWidth == ZoneWidth::kThree ? 1.5 : 3.0;
    reachCos_ =
        std::cos((fixed_ ? kReachDegrees : halfWidth) * kRadiansPerDegree - kEdgeMarginRadians);
    if (fixed_) {
        // Wgs84ToPlane's constructor has checked Lo and its zone number.
        Prepare(fixedFrame_, PackedToDegrees(*parameters.lo));
    } else if (parameters.zoneWidth == ZoneWidth::kThree) {
        frames_.resize(121);  // meridians −180°, −177°, …, 180°
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            Prepare(frames_[i], 3.0 * (static_cast<double>(i) - 60.0));
        }
    } else {
        frames_.resize(60);  // meridians −177°, −171°, …, 177°
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            Prepare(frames_[i], 6.0 * (static_cast<double>(i) - 30.0) + 3.0);
        }
    }
    usable_ = std::isfinite(a1_) && std::isfinite(reachCos_) && AllFinite(inverse_);
}

void Wgs84ToPlaneConverter::Prepare(Frame& frame, double meridian) const {
    frame.meridian = meridian;
    if (parameters_.zonePrefix) {
        const std::optional<int> zone = ZoneNumberOf(meridian, parameters_.zoneWidth);
        frame.zoneKnown = zone.has_value();
        frame.zone = zone.value_or(0);
    }
    // Turn the frame about the polar axis by the meridian: R·v with
    // R = [[cos, sin, 0], [−sin, cos, 0], [0, 0, 1]].
    const SinCos m = SinCosOf(meridian * kRadiansPerDegree);
    const double turn[3][3] = {{m.cos, m.sin, 0.0}, {-m.sin, m.cos, 0.0}, {0.0, 0.0, 1.0}};
    const double d[3] = {parameters_.dx, parameters_.dy, parameters_.dz};
    for (int i = 0; i < 3; ++i) {
        frame.shift[i] = turn[i][0] * d[0] + turn[i][1] * d[1] + turn[i][2] * d[2];
    }
    // R·A·Rᵀ
    double ra[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            ra[i][j] = turn[i][0] * inverse_[0][j] + turn[i][1] * inverse_[1][j] +
                       turn[i][2] * inverse_[2][j];
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            frame.matrix[i][j] =
                ra[i][0] * turn[j][0] + ra[i][1] * turn[j][1] + ra[i][2] * turn[j][2];
        }
    }
}

bool Wgs84ToPlaneConverter::ConvertFused(double latitude, double longitude, double height,
                                         PlaneCoordinates& out) const {
    // Comparisons written so that NaN fails them.
    if (!usable_ || !(std::fabs(latitude) <= kLatitudeLimit) ||
        !(std::fabs(height) <= kHeightLimit) || !std::isfinite(longitude)) {
        return false;
    }
    const Frame* frame = &fixedFrame_;
    double l = longitude;
    if (!fixed_) {
        // The longitude as the step-by-step conversion finds it, −180..180.
        l = longitude > 180.0 ? longitude - 360.0 : longitude;
        if (!(std::fabs(l) <= kAutomaticLongitudeLimit)) {
            return false;
        }
        const double meridian = ZoneMeridian(l, parameters_.zoneWidth);
        const double index = parameters_.zoneWidth == ZoneWidth::kThree
                                 ? meridian / 3.0 + 60.0
                                 : (meridian - 3.0) / 6.0 + 30.0;
        frame = &frames_[static_cast<std::size_t>(index)];
    }
    if (parameters_.zonePrefix && !frame->zoneKnown) {
        return false;
    }

    // WGS-84 earth-centred coordinates in the frame of the meridian, all
    // lengths times w = √(1 − e² sin²φ) = a/N: the latitude below needs only
    // ratios, so N's division leaves the chain of dependent steps. The
    // longitude difference is exact for longitudes within a factor two of the
    // meridian.
    const SinCos phi = SinCosOf(latitude * kRadiansPerDegree);
    const SinCos lambda = SinCosOf((l - frame->meridian) * kRadiansPerDegree);
    const double w = std::sqrt(1.0 - wE2_ * phi.sin * phi.sin);
    const double inverseW = 1.0 / w;  // N/a
    const double hw = height * w;
    const double r = (wA_ + hw) * phi.cos;
    double X = r * lambda.cos - frame->shift[0] * w;
    double Y = r * lambda.sin - frame->shift[1] * w;
    double Z = (wA_ * wOneMinusE2_ + hw) * phi.sin - frame->shift[2] * w;
    if (sevenParameter_) {
        const auto& m = frame->matrix;
        const double u[3] = {X, Y, Z};
        X = m[0][0] * u[0] + m[0][1] * u[1] + m[0][2] * u[2];
        Y = m[1][0] * u[0] + m[1][1] * u[1] + m[1][2] * u[2];
        Z = m[2][0] * u[0] + m[2][1] * u[1] + m[2][2] * u[2];
    }

    // Local longitude difference as its cosine and sine.
    const double p = std::sqrt(X * X + Y * Y);
    if (!(p > 50000.0 * w)) {
        return false;
    }
    const double inverseP = 1.0 / p;
    const double c = X * inverseP;
    const double s = Y * inverseP;
    if (!(c > reachCos_)) {
        return false;
    }

    // Local latitude: one step of Bowring's formula from the parametric
    // latitude u of the point's normal, found from the height the point has
    // roughly (its WGS-84 height less the shift along the normal, the scale
    // change and the change of the semi-major axis: good to a few metres,
    // which leaves the step below 1e-10 m). On the normal
    // tan φ = (Z/p)/(1 − e²N/(N + h)), so tan u = (b/a) tan φ = (a/b)(Z/p)/(1 + ε),
    // ε = e²/(1 − e²)·h/(N + h). With q = sec u = √(1 + tan²u), Bowring's
    // tan φ = (Z + e′²b sin³u)/(p − e²a cos³u) = (Z q³ + e′²b tan³u)/(p q³ − e²a),
    // kept as the pair num/den (both times w): no division for it.
    double num = 0.0, den = 0.0;
    {
        const double along =
            phi.cos * (lambda.cos * frame->shift[0] + lambda.sin * frame->shift[1]) +
            phi.sin * frame->shift[2];
        const double g = (height - along - semiMajorChange_) * (w * inverseWgsA_) -
                         scaleChange_ * (1.0 + hw * inverseWgsA_);   // h/N, N + h = (a + hw)/w
        const double epsilon = e2OverOneMinusE2_ * (g * (1.0 - g));  // g/(1 + g)
        const double t = Z * inverseP * aOverB_ * (1.0 - epsilon * (1.0 - epsilon));  // /(1 + ε)
        const double q2 = 1.0 + t * t;
        const double q3 = q2 * std::sqrt(q2);
        num = Z * q3 + ePrime2B_ * w * (t * t * t);
        den = p * q3 - e2A_ * w;
    }
    const double num2 = num * num;
    const double den2 = den * den;
    const double inverseRho2 = 1.0 / (num2 + den2);  // ρ² = num² + den², cos φ = den/ρ

    // Conformal latitude: χ − φ = Σ ck sin 2kφ = sin 2φ·P(cos 2φ), P of degree
    // 5 in Estrin's form, then tan χ = tan(φ + δ) = P/Q.
    const double sin2Phi = 2.0 * num * den * inverseRho2;
    const double cos2Phi = (den - num) * (den + num) * inverseRho2;
    const double cos2Phi2 = cos2Phi * cos2Phi;
    const double delta =
        sin2Phi * ((conformal_[0] + conformal_[1] * cos2Phi) +
                   cos2Phi2 * ((conformal_[2] + conformal_[3] * cos2Phi) +
                               cos2Phi2 * (conformal_[4] + conformal_[5] * cos2Phi)));
    const double delta2 = delta * delta;
    const double tanDelta = delta * (1.0 + delta2 * (1.0 / 3.0 + delta2 * (2.0 / 15.0)));
    const double P = num + den * tanDelta;
    const double Q = den - num * tanDelta;  // > 0

    // Gauss-Schreiber with τ′ = P/Q: ξ′ = atan2(τ′, cos λ) = atan2(P, Q cos λ),
    // η′ = asinh(sin λ / hypot(τ′, cos λ)) = atanh(sin λ / sec χ)
    // = ½ log1p(2 sin λ/(sec χ − sin λ)), sec χ = √(P² + Q²)/Q. Their double
    // angles are algebraic, over one divisor D = Q²(τ′² + cos²λ).
    const double P2 = P * P;
    const double Q2 = Q * Q;
    const double cQ = c * Q;
    const double inverseD = 1.0 / (P2 + cQ * cQ);
    const double secQ = std::sqrt(P2 + Q2);  // sec χ · Q
    const double cos2xi = (cQ - P) * (cQ + P) * inverseD;
    const double sin2xi = 2.0 * P * cQ * inverseD;
    const double cosh2eta = (P2 + Q2 + s * s * Q2) * inverseD;
    const double sinh2eta = 2.0 * s * secQ * Q * inverseD;

    // Krüger: ζ = ζ′ + Σ αk sin 2kζ′ = ζ′ + sin 2ζ′·K(cos 2ζ′), K of degree 5
    // in Estrin's form on complex numbers. Summed before the arctangent and
    // the logarithm, which do not wait for it.
    const double zr = cos2xi * cosh2eta;  // cos 2ζ′ = zr + i·zi
    const double zi = -sin2xi * sinh2eta;
    const double z2r = (zr - zi) * (zr + zi);
    const double z2i = 2.0 * zr * zi;
    // k4 + k5 z, k2 + k3 z, k0 + k1 z
    const double cr = kruger_[4] + kruger_[5] * zr, ci = kruger_[5] * zi;
    const double br = kruger_[2] + kruger_[3] * zr, bi = kruger_[3] * zi;
    const double ar = kruger_[0] + kruger_[1] * zr, ai = kruger_[1] * zi;
    // b + z²c, then a + z²(b + z²c)
    const double mr = br + (z2r * cr - z2i * ci), mi = bi + (z2r * ci + z2i * cr);
    const double kr = ar + (z2r * mr - z2i * mi), ki = ai + (z2r * mi + z2i * mr);
    const double sr = sin2xi * cosh2eta;  // sin 2ζ′ = sr + i·si
    const double si = cos2xi * sinh2eta;
    const double sumR = sr * kr - si * ki;
    const double sumI = sr * ki + si * kr;

    // ξ′ = φ + atan v with the WGS-84 latitude φ:
    // v = tan(ξ′ − φ) = (P cos φ − Q cos λ sin φ)/(Q cos λ cos φ + P sin φ). Within
    // a zone |ξ′ − φ| stays below 0.01; up to |v| = 0.02 the series to v⁹ is
    // exact to the last bit (the next term is below 2e-20), farther out the
    // arctangent itself.
    const double vNum = P * phi.cos - cQ * phi.sin;
    const double vDen = cQ * phi.cos + P * phi.sin;
    double xip = 0.0;
    if (std::fabs(vNum) <= 0.02 * vDen) {
        const double v = vNum / vDen;
        const double v2 = v * v;
        xip = latitude * kRadiansPerDegree +
              v * (1.0 - v2 * (1.0 / 3 - v2 * (1.0 / 5 - v2 * (1.0 / 7 - v2 * (1.0 / 9)))));
    } else {
        xip = std::atan2(P, cQ);
    }
    const double sQ = s * Q;
    const double etap = 0.5 * std::log1p(2.0 * sQ / (secQ - sQ));
    const double xi = xip + sumR;
    const double eta = etap + sumI;

    // The height p cos φ + Z sin φ − a√(1 − e² sin²φ), from the scaled
    // lengths: (p·den + Z·num − a·w·√(den² + (1 − e²)num²))/(w·ρ).
    const double h = (p * den + Z * num - a_ * w * std::sqrt(den2 + oneMinusE2_ * num2)) *
                     (inverseW * std::sqrt(inverseRho2));
    if (!(std::fabs(h) <= kLocalHeightLimit)) {
        return false;
    }

    const double x = a1_ * xi;
    double y = a1_ * eta + kFalseEasting;
    int zone = 0;
    if (parameters_.zonePrefix) {
        zone = frame->zone;
        y = WithZoneNumber(y, zone);
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return false;
    }
    out.x = x;
    out.y = y;
    out.h = h;
    out.meridian = frame->meridian;
    out.zone = zone;
    return true;
}

PlaneCoordinates Wgs84ToPlaneConverter::Convert(double latitude, double longitude,
                                                double height) const {
    PlaneCoordinates out;
    if (ConvertFused(latitude, longitude, height, out) && !NearHalfMillimetre(out.x) &&
        !NearHalfMillimetre(out.y) && !NearHalfMillimetre(out.h)) {
        return out;
    }
    return exact_.Convert(latitude, longitude, height);
}

}  // namespace wayfrel
