#include "zone.h"

#include <cmath>

#include "arithmetic_error.h"
#include "checked_math.h"

namespace wayfrel {

double ZoneMeridian(double longitudeDegrees, ZoneWidth width) {
    checked::Finite(longitudeDegrees);
    if (width == ZoneWidth::kThree) {
        // Halves go east on both sides of Greenwich (std::round would take
        // them away from zero). q − floor(q) is exact, unlike q + 0.5.
        const double q = longitudeDegrees / 3.0;
        double n = std::floor(q);
        if (q - n >= 0.5) {
            n += 1.0;
        }
        return 3.0 * n;
    }
    return 6.0 * std::floor(longitudeDegrees / 6.0) + 3.0;
}

std::optional<int> ZoneNumberOf(double meridianDegrees, ZoneWidth width) {
    if (!std::isfinite(meridianDegrees)) {
        return std::nullopt;
    }
    const double number =
        width == ZoneWidth::kThree ? meridianDegrees / 3.0 : (meridianDegrees + 3.0) / 6.0;
    if (number != std::floor(number)) {
        return std::nullopt;
    }
    const bool readsBack = width == ZoneWidth::kThree ? (number >= 24 && number <= 45)
                                                      : (number >= 13 && number <= 23);
    if (!readsBack) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

double WithZoneNumber(double easting, int zone) {
    return easting + zone * 1000000.0;
}

std::optional<double> MeridianOfZone(double n) {
    if (n >= 13 && n <= 23 && n == std::floor(n)) {
        return 6.0 * n - 3.0;
    }
    if (n >= 24 && n <= 45 && n == std::floor(n)) {
        return 3.0 * n;
    }
    return std::nullopt;
}

ZoneReading ReadZoneNumber(double y) {
    checked::Finite(y);
    ZoneReading reading;
    reading.easting = y;
    if (y < 1000000.0) {
        return reading;
    }
    // The quotient may round up onto the next whole number just below a zone
    // boundary; settle n against the exact products.
    double n = std::floor(y / 1000000.0);
    if (n * 1000000.0 > y) {
        n -= 1.0;
    } else if ((n + 1.0) * 1000000.0 <= y) {
        n += 1.0;
    }
    reading.zone = n;
    const std::optional<double> meridian = MeridianOfZone(n);
    if (!meridian) {
        reading.status = ZoneReading::Status::kNotAZone;
        return reading;
    }
    reading.meridian = *meridian;
    reading.width = n <= 23 ? ZoneWidth::kSix : ZoneWidth::kThree;
    reading.status = ZoneReading::Status::kZone;
    reading.easting = y - n * 1000000.0;  // exact: n·10⁶ lies within a factor 2 of y
    return reading;
}

}  // namespace wayfrel
