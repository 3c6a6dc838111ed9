#include "packed_angle.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "checked_math.h"

namespace wayfrel {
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

}  // namespace wayfrel
