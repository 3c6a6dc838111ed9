// A frozen copy of the geodetic routines as they were before the fused
// pipeline. Do not speed up or tidy: its only job is to be the old results.
#include "reference_geodesy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "geodesy/checked_math.h"
#include "geodesy/ellipsoid.h"

namespace wayfrel::reference {

namespace {

constexpr double kTwelveDigitPi = 3.14159265359;

Ellipsoid Derive(double a, double b, double storedE2) {
    const double ratio = b / a;
    const double inverse = a / b;
    const double e = std::pow(1.0 - ratio * ratio, 0.5);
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

}  // namespace

const Ellipsoid& EllipsoidFor(std::string_view datumCode) {
    static std::mutex lock;
    static std::map<std::string, Ellipsoid, std::less<>> derived;
    const std::lock_guard<std::mutex> guard(lock);
    const auto found = derived.find(datumCode);
    if (found != derived.end()) {
        return found->second;
    }
    // Throws for an unknown code, as the production table does.
    const wayfrel::Ellipsoid& table = wayfrel::EllipsoidFor(datumCode);
    return derived.emplace(std::string(datumCode), Derive(table.a, table.b, table.storedE2))
        .first->second;
}

namespace {

// Where 1e-15 no longer lifts a whole-minute value above its written decimal
// (every |x| >= 16, and e.g. 30.2 stored as 30.1999…), (a - D)·100 lands a hair
// below the written minutes. Only then is the shortest round-trip text of the
// value consulted: if it ends at whole minutes, those minutes are the written
// ones and the seconds are zero.
struct WholeMinutes {
    double degrees;
    double minutes;
};

bool ReadWholeMinutes(double magnitude, WholeMinutes& out) {
    char text[400];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed);
    if (ec != std::errc()) {
        return false;
    }
    const std::string_view digits(text, static_cast<std::size_t>(end - text));
    const auto point = digits.find('.');
    if (point == std::string_view::npos || digits.size() - point - 1 > 2) {
        return false;
    }
    double degrees = 0.0;
    std::from_chars(digits.data(), digits.data() + point, degrees);
    const auto fraction = digits.substr(point + 1);
    const double tens = fraction[0] - '0';
    const double units = fraction.size() > 1 ? fraction[1] - '0' : 0.0;
    out = {degrees, tens * 10.0 + units};
    return true;
}

}  // namespace

double DmsToRad(double x) {
    checked::Finite(x);
    const double s = checked::Sign(x);
    const double a = std::fabs(x) + 1e-15;
    double D = std::trunc(a);
    const double minutesScaled = (a - D) * 100.0;
    double M = std::trunc(minutesScaled);
    double r = (a - D) - M / 100.0;

    WholeMinutes written{};
    if (minutesScaled - M > 1.0 - 1e-9 && ReadWholeMinutes(std::fabs(x), written)) {
        D = written.degrees;
        M = written.minutes;
        r = 0.0;
    }
    return checked::Finite(((M / 60.0 + D) + r / 0.36) * s * kTwelveDigitPi / 180.0);
}

double RadToDms(double x) {
    checked::Finite(x);
    const double s = checked::Sign(x);
    const double a = std::fabs(x);
    const double k = 180.0 / kTwelveDigitPi;
    const double k60 = k * 60.0;
    const double D = std::trunc(a * k);
    const double M = std::trunc((a - D / k) * k60);
    const double S = ((a - D / k) - M / k60) * 20.62648062;
    return checked::Finite(((S + D) + M / 100.0) * s);
}

using checked::Div;
using checked::Finite;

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

using checked::Div;
using checked::Finite;

Coord3 GeodeticToCartesian(double B, double L, double H, const Ellipsoid& ell) {
    const double e = ell.e;
    const double beta = DmsToRad(B);
    const double lambda = DmsToRad(L);

    const double sinBeta = std::sin(beta);
    const double eSin = e * sinBeta;
    const double N = Div(ell.a, std::pow(1.0 - eSin * eSin, 0.5));
    const double cosBeta = std::cos(beta);
    const double X = ((N + H) * cosBeta) * std::cos(lambda);
    const double Y = ((N + H) * cosBeta) * std::sin(lambda);
    // The stored e² here and the computed e in N are not interchangeable.
    const double Z = (N * (1.0 - ell.storedE2) + H) * sinBeta;
    return Coord3{Finite(X), Finite(Y), Finite(Z)};
}

Coord3 CartesianToGeodetic(double X, double Y, double Z, const Ellipsoid& ell) {
    const double a = ell.a;
    const double b = ell.b;
    const double ePrime = ell.ePrime;

    const double p = std::pow(Y * Y + X * X, 0.5);
    const double theta = std::atan(Div(Div(Z, p), ell.parametricDivisor));
    const double sinTheta = std::sin(theta);
    const double cosTheta = std::cos(theta);
    const double sin3 = sinTheta * sinTheta * sinTheta;
    const double cos3 = cosTheta * cosTheta * cosTheta;
    const double latitude =
        std::atan(Div(Z + (b * ePrime) * ePrime * sin3, p - (a * ell.storedE2) * cos3));

    const double C1 = RadToDms(Finite(latitude));
    // From here on the latitude is the one that went through the packed form.
    const double beta = DmsToRad(C1);
    const double cosBeta = std::cos(beta);
    const double eta2 = (ePrime * ePrime) * (cosBeta * cosBeta);
    const double N = ((a * a) / b) / std::pow(1.0 + eta2, 0.5);

    const double longitude =
        (kTwelveDigitPi - checked::Sign(Y) * 1.570796326795) - std::atan(Div(X, Y));
    const double C2 = RadToDms(Finite(longitude));
    const double H = Div(Z, std::sin(beta)) - N * (1.0 - ell.storedE2);
    return Coord3{C1, C2, Finite(H)};
}

namespace {

// Degrees, two minute digits and seven second digits of the fixed-form text.
struct TextParts {
    double degrees;
    double minutes;
    double secondDigits;
};

constexpr std::uint64_t PowerOf(std::uint64_t base, int exponent) {
    std::uint64_t result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

// The digits of the 15-significant-digit text for 10^(IntegerDigits-1) <= value
// < 10^IntegerDigits, from the exact binary value: value·10^p rounded half to
// even, as the formatted text rounds. Exact, and far cheaper than formatting.
template <int IntegerDigits>
TextParts DigitsOfModerateValue(double value) {
    using Wide = unsigned __int128;
    constexpr int p = 15 - IntegerDigits;  // decimals in the text
    constexpr std::uint64_t decimalsScale = PowerOf(10, p);
    constexpr std::uint64_t afterNine = PowerOf(10, p - 9);

    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = -(p + exponent - 53);  // value·10^p = m·5^p / 2^shift, shift > 0

    const Wide scaled = static_cast<Wide>(m) * PowerOf(5, p);
    Wide rounded = scaled >> shift;
    const Wide remainder = scaled - (rounded << shift);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    if (remainder > half || (remainder == half && (rounded & 1) != 0)) {
        ++rounded;
    }

    const auto digits = static_cast<std::uint64_t>(rounded);
    // The first nine decimals: two of minutes, seven of seconds. A carry into
    // the integer part (9.99…→10) leaves all decimals zero.
    const std::uint64_t nine = digits % decimalsScale / afterNine;
    return TextParts{static_cast<double>(digits / decimalsScale),
                     static_cast<double>(nine / 10000000), static_cast<double>(nine % 10000000)};
}

// Any other magnitude: through the formatted text itself.
TextParts DigitsOfFormattedValue(double value) {
    // Fifteen significant digits as d.dddddddddddddde±XX. The fixed form without
    // exponent follows from the exponent, so no locale is involved.
    char text[32];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    const char* exponentMark = text + 16;  // one digit, the point, fourteen digits
    int exponent = 0;
    std::from_chars(exponentMark + 1 + (exponentMark[1] == '+'), result.ptr, exponent);

    char significant[15];
    significant[0] = text[0];
    std::copy(text + 2, text + 16, significant + 1);

    // Digit i of the fixed-form text counted from the decimal point (negative
    // i before it, 0 the first decimal); digits the text lacks read as zeros.
    const int pointAfter = exponent + 1;  // significant digits before the point
    const auto digit = [&](int i) -> double {
        const int index = pointAfter + i;
        return index >= 0 && index < 15 ? significant[index] - '0' : 0;
    };
    const auto number = [&](int from, int count) {
        double n = 0.0;
        for (int i = from; i < from + count; ++i) {
            n = n * 10.0 + digit(i);
        }
        return n;
    };
    return TextParts{pointAfter > 0 ? number(-pointAfter, pointAfter) : 0.0, number(0, 2),
                     number(2, 7)};
}

}  // namespace

double PackedTextToDecimalDegrees(double packed) {
    checked::Finite(packed);
    const double magnitude = std::fabs(packed);
    const TextParts parts =
        magnitude >= 100.0 && magnitude < 1000.0 ? DigitsOfModerateValue<3>(magnitude)
        : magnitude >= 10.0 && magnitude < 100.0 ? DigitsOfModerateValue<2>(magnitude)
        : magnitude >= 1.0 && magnitude < 10.0   ? DigitsOfModerateValue<1>(magnitude)
                                                 : DigitsOfFormattedValue(magnitude);
    const double decimalDegrees =
        (parts.degrees + parts.minutes / 60.0) + parts.secondDigits / 360000000.0;
    return checked::Finite(packed < 0.0 ? -decimalDegrees : decimalDegrees);
}

void PlaneToWgs84(double x, double y, double& B, double& L, double L0, double H, double DX,
                  double DY, double DZ, std::string_view datumCode) {
    const Ellipsoid& local = EllipsoidFor(datumCode);
    const Coord3 plane = GaussInverse(x, y, L0, local);
    const Coord3 localXyz = GeodeticToCartesian(plane.C1, plane.C2, H, local);
    const Coord3 wgs84 =
        CartesianToGeodetic(checked::Finite(localXyz.C1 + DX), checked::Finite(localXyz.C2 + DY),
                            checked::Finite(localXyz.C3 + DZ), EllipsoidFor("84"));
    const double latitude = PackedTextToDecimalDegrees(wgs84.C1);
    const double longitude = PackedTextToDecimalDegrees(wgs84.C2);
    B = latitude;
    L = longitude;
}

void SolveShiftParameters(double x, double y, double B84, double L84, double L0, double H,
                          double H84, double& DX, double& DY, double& DZ,
                          std::string_view datumCode) {
    const Coord3 plane = GaussInverse(x, y, L0, EllipsoidFor(datumCode));
    const Coord3 local = GeodeticToCartesian(plane.C1, plane.C2, H, EllipsoidFor(datumCode));
    const Coord3 wgs84 = GeodeticToCartesian(B84, L84, H84, EllipsoidFor("84"));
    const double dx = checked::Finite(wgs84.C1 - local.C1);
    const double dy = checked::Finite(wgs84.C2 - local.C2);
    const double dz = checked::Finite(wgs84.C3 - local.C3);
    DX = dx;
    DY = dy;
    DZ = dz;
}

}  // namespace wayfrel::reference
