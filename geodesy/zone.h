#pragma once

#include <optional>

// Gauss-Krüger zones: the central meridian a longitude belongs to, and the
// zone number that surveyors write in front of the easting. Plain arithmetic on
// whole degrees and metres, exact for every finite input.
namespace wayfrel {

enum class ZoneWidth { kThree = 3, kSix = 6 };

// The central meridian (whole degrees) of the zone holding `longitudeDegrees`:
// 3° zones 3·round(L/3), a longitude half-way between two meridians going to
// the eastern one (zone n spans 3n − 1.5 ≤ L < 3n + 1.5); 6° zones
// 6·floor(L/6) + 3 (zone spans 6k ≤ L < 6k + 6). Throws ArithmeticError for a
// non-finite longitude.
double ZoneMeridian(double longitudeDegrees, ZoneWidth width);

// The zone number written in front of the easting for central meridian
// `meridianDegrees`: 3° zones L0/3, 6° zones (L0 + 3)/6. None unless the
// meridian is one of that width's and its number reads back through
// ReadZoneNumber as that width (3°: 24–45, meridians 72°–135°; 6°: 13–23,
// meridians 75°–135°).
std::optional<int> ZoneNumberOf(double meridianDegrees, ZoneWidth width);

// The easting with the zone number in front: easting + zone·1 000 000, m.
double WithZoneNumber(double easting, int zone);

// The central meridian (whole degrees, also its packed angle) of the zone
// number `n` written in front of an easting: 6n − 3 for n from 13 to 23 (6°
// zones), 3n for n from 24 to 45 (3° zones); none for any other n.
std::optional<double> MeridianOfZone(double n);

// What an easting Y (m) says about its zone.
struct ZoneReading {
    enum class Status {
        kNoZone,    // Y < 1 000 000: a plain easting, the caller's Lo applies
        kZone,      // Y carries zone number `zone` of width `width`
        kNotAZone,  // Y ≥ 1 000 000 but ⌊Y / 1 000 000⌋ is no 3° or 6° zone number
    };
    Status status = Status::kNoZone;
    double zone = 0.0;      // n = ⌊Y / 1 000 000⌋ (a whole number; for kNotAZone it may lie
                            // far beyond any int, as in Y = 1e300); 0 for kNoZone
    double easting = 0.0;   // Y − n·1 000 000 for kZone (exact), else Y
    double meridian = 0.0;  // kZone only: central meridian in whole degrees, which is also
                            // its packed angle (6° zone: 6n − 3; 3° zone: 3n)
    ZoneWidth width = ZoneWidth::kThree;  // kZone only
};

// Reads the zone number in an easting: n from 13 to 23 is a 6° zone with
// central meridian 6n − 3, n from 24 to 45 a 3° zone with central meridian 3n;
// any other n ≥ 1 is kNotAZone. Throws ArithmeticError for a non-finite Y.
ZoneReading ReadZoneNumber(double y);

}  // namespace wayfrel
