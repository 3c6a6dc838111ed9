/*
 * Tests the zone arithmetic from table-driven cases. ZoneMeridian is checked at 3° and 6° zone
 * edges on both sides of Greenwich. ZoneNumberOf is checked to refuse numbers that would read back
 * as the other width. ReadZoneNumber is checked to split an easting into zone number and
 * remainder, including one ulp below a boundary. A final round trip writes the number of every
 * whole meridian from −180 to 180 and reads it back. Each expectation streams its input, so a
 * failure names the row.
 */
#include "zone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "arithmetic_error.h"

namespace wayfrel {
namespace {

struct MeridianCase {
    double longitude;
    ZoneWidth width;
    double meridian;
};

// Half-way longitudes go east: 112.5 is 3·37.5, so it goes to 114, while 109.4999999 falls below
// 109.5 and gets 108. A 6° zone holds its western edge, so 114.0 gives 6·floor(19) + 3 = 117.
TEST(ZoneMeridian, NearestThreeAndSixDegreeMeridians) {
    // 1.4999999999999998 sits just under a half-way point. It still gives 0 because the code
    // compares q − floor(q) with 0.5 instead of rounding q + 0.5.
    const MeridianCase cases[] = {
        {111.0, ZoneWidth::kThree, 111},
        {112.4999999, ZoneWidth::kThree, 111},
        {112.5, ZoneWidth::kThree, 114},
        {109.5, ZoneWidth::kThree, 111},
        {109.4999999, ZoneWidth::kThree, 108},
        {73.6, ZoneWidth::kThree, 75},
        {134.9, ZoneWidth::kThree, 135},
        {-110.5, ZoneWidth::kThree, -111},
        {-109.5, ZoneWidth::kThree, -108},  // half-way goes east west of Greenwich too
        {1.4999999999999998, ZoneWidth::kThree, 0},
        {114.0, ZoneWidth::kSix, 117},
        {113.9999999, ZoneWidth::kSix, 111},
        {119.9999999, ZoneWidth::kSix, 117},
        {120.0, ZoneWidth::kSix, 123},
        {73.6, ZoneWidth::kSix, 75},
        {134.9, ZoneWidth::kSix, 135},
        {-110.0, ZoneWidth::kSix, -111},
        {0.0, ZoneWidth::kSix, 3},
    };
    for (const MeridianCase& c : cases) {
        EXPECT_EQ(ZoneMeridian(c.longitude, c.width), c.meridian)
            << c.longitude << " width " << static_cast<int>(c.width);
    }
    // A non-finite longitude throws before any rounding is done.
    EXPECT_THROW(ZoneMeridian(std::numeric_limits<double>::quiet_NaN(), ZoneWidth::kSix),
                 ArithmeticError);
    EXPECT_THROW(ZoneMeridian(std::numeric_limits<double>::infinity(), ZoneWidth::kThree),
                 ArithmeticError);
}

// The 3° numbers (24–45) and the 6° numbers (13–23) do not overlap. Meridian 69 would get 3°
// number 23, which ReadZoneNumber takes as the 6° zone with meridian 6·23 − 3 = 135, so it is
// refused.
TEST(ZoneNumberOf, OnlyNumbersThatReadBack) {
    EXPECT_EQ(ZoneNumberOf(111, ZoneWidth::kThree), 37);
    EXPECT_EQ(ZoneNumberOf(111, ZoneWidth::kSix), 19);
    EXPECT_EQ(ZoneNumberOf(72, ZoneWidth::kThree), 24);
    EXPECT_EQ(ZoneNumberOf(135, ZoneWidth::kThree), 45);
    EXPECT_EQ(ZoneNumberOf(75, ZoneWidth::kSix), 13);
    EXPECT_EQ(ZoneNumberOf(135, ZoneWidth::kSix), 23);
    EXPECT_EQ(ZoneNumberOf(69, ZoneWidth::kThree), std::nullopt);   // 23: read as a 6° zone
    EXPECT_EQ(ZoneNumberOf(138, ZoneWidth::kThree), std::nullopt);  // 46
    EXPECT_EQ(ZoneNumberOf(69, ZoneWidth::kSix), std::nullopt);     // 12
    EXPECT_EQ(ZoneNumberOf(141, ZoneWidth::kSix), std::nullopt);    // 24: read as a 3° zone
    // For a 6° zone, (114 + 3)/6 = 19.5 is not a whole number, so 114 is no 6° meridian.
    EXPECT_EQ(ZoneNumberOf(114, ZoneWidth::kSix), std::nullopt);    // no 6° meridian
    // 111.5/3 is not whole, so no 3° number exists for it.
    EXPECT_EQ(ZoneNumberOf(111.5, ZoneWidth::kThree), std::nullopt);
    EXPECT_EQ(ZoneNumberOf(std::numeric_limits<double>::quiet_NaN(), ZoneWidth::kThree),
              std::nullopt);
}

struct ReadingCase {
    double y;
    ZoneReading::Status status;
    double zone;
    double easting;
    double meridian;
    ZoneWidth width;
};

TEST(ReadZoneNumber, ThreeAndSixDegreeZonesAndTheRest) {
    using S = ZoneReading::Status;
    // Anything below 1 000 000, negatives included, is a plain easting. Numbers 1, 12 and 46 are
    // kNotAZone and keep the whole Y as easting. 24000000 is 3° zone 24 with meridian 72 and
    // easting 0.
    const ReadingCase cases[] = {
        {437330, S::kNoZone, 0, 437330, 0, ZoneWidth::kThree},
        {999999.999, S::kNoZone, 0, 999999.999, 0, ZoneWidth::kThree},
        {-5, S::kNoZone, 0, -5, 0, ZoneWidth::kThree},
        {12437330, S::kNotAZone, 12, 12437330, 0, ZoneWidth::kThree},
        {13437330, S::kZone, 13, 437330, 75, ZoneWidth::kSix},
        {19437330.125, S::kZone, 19, 437330.125, 111, ZoneWidth::kSix},
        {23999999.5, S::kZone, 23, 999999.5, 135, ZoneWidth::kSix},
        {24000000, S::kZone, 24, 0, 72, ZoneWidth::kThree},
        {37437330.5, S::kZone, 37, 437330.5, 111, ZoneWidth::kThree},
        {45562670, S::kZone, 45, 562670, 135, ZoneWidth::kThree},
        {46000000, S::kNotAZone, 46, 46000000, 0, ZoneWidth::kThree},
        {1000000, S::kNotAZone, 1, 1000000, 0, ZoneWidth::kThree},
        // One ulp below a boundary: the quotient rounds up to 14, n is still 13.
        {std::nextafter(14000000.0, 0.0), S::kZone, 13, std::nextafter(14000000.0, 0.0) - 13e6, 75,
         ZoneWidth::kSix},
        {1e300, S::kNotAZone, std::floor(1e300 / 1e6), 1e300, 0, ZoneWidth::kThree},
    };
    for (const ReadingCase& c : cases) {
        const ZoneReading r = ReadZoneNumber(c.y);
        EXPECT_EQ(r.status, c.status) << c.y;
        EXPECT_EQ(r.zone, c.zone) << c.y;
        EXPECT_EQ(r.easting, c.easting) << c.y;
        // Only kZone rows compare meridian and width; the other statuses leave those fields at
        // their defaults.
        if (c.status == S::kZone) {
            EXPECT_EQ(r.meridian, c.meridian) << c.y;
            EXPECT_EQ(r.width, c.width) << c.y;
        }
    }
    // An infinite Y throws instead of yielding a reading.
    EXPECT_THROW(ReadZoneNumber(std::numeric_limits<double>::infinity()), ArithmeticError);
}

// Every meridian whose number is written reads back as itself.
TEST(ZoneNumbers, WrittenNumbersReadBack) {
    // Every whole meridian is tried, and those that ZoneNumberOf refuses are skipped. Meridian 111
    // at 3° writes zone 37, so 437330.123 becomes 37437330.123 and must read back as 437330.123.
    for (ZoneWidth width : {ZoneWidth::kThree, ZoneWidth::kSix}) {
        for (int meridian = -180; meridian <= 180; ++meridian) {
            const std::optional<int> zone = ZoneNumberOf(meridian, width);
            if (!zone) {
                continue;
            }
            for (double easting : {100000.0, 437330.123, 899999.999}) {
                const ZoneReading r = ReadZoneNumber(WithZoneNumber(easting, *zone));
                ASSERT_EQ(r.status, ZoneReading::Status::kZone) << meridian;
                EXPECT_EQ(r.meridian, meridian);
                EXPECT_EQ(r.width, width);
                // The tolerance allows for the rounding of the fraction when zone·10⁶ is added in
                // WithZoneNumber.
                EXPECT_NEAR(r.easting, easting, 1e-8);
            }
        }
    }
}

}  // namespace
}  // namespace wayfrel
