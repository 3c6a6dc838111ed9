/*
 * Tests Transformer on its own: round trips between Gauss-Krüger systems on different datums,
 * meridians and zone numbers, and through a user-defined projection. Other tests check that a zone
 * change on one datum leaves geodetic coordinates untouched and that a direct seven-parameter
 * shift replaces the route through WGS-84. The rest check that ConvertBack undoes Convert and that
 * foreign zone numbers and points a projection cannot carry are refused. Plane builds a
 * Gauss-Krüger system on a datum's standard system with a given meridian and an optional zone
 * number.
 */
#include "transformation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "arithmetic_error.h"

namespace wayfrel {
namespace {

CoordinateSystem Plane(Datum datum, double meridian, int prefix = 0) {
    CoordinateSystem s = StandardSystem(datum);
    s.projection = GaussKrugerProjection{};
    s.projection->centralMeridian = meridian;
    s.projection->zonePrefix = prefix;
    return s;
}

// This system differs from the defaults in scale on the meridian (0.9999), false northing (−3 000
// 000 m) and projection height (2000 m), so the round trip exercises each of them.
CoordinateSystem UserSystem() {
    CoordinateSystem s = Plane(Datum::kCgcs2000, 114.0);
    s.projection->k0 = 0.9999;
    s.projection->falseNorthing = -3000000.0;
    s.projection->projectionHeight = 2000.0;
    return s;
}

// Every pair of these, A → B → A, on points to 400 km from A's meridian.
TEST(Transformer, RoundTripOfEveryPairClosesWithinAMicrometre) {
    const std::vector<CoordinateSystem> systems = {
        Plane(Datum::kBeijing1954, 114.0, 38),
        Plane(Datum::kBeijing1954, 117.0, 20),
        Plane(Datum::kXian1980, 115.5),
        Plane(Datum::kCgcs2000, 114.0, 38),
        UserSystem(),
        StandardSystem(Datum::kWgs84),
    };
    double largest = 0.0;
    for (const CoordinateSystem& a : systems) {
        // A geographic system has no projection to place start points with, so it is used only as
        // the middle system B.
        if (a.IsGeographic()) {
            continue;
        }
        for (const CoordinateSystem& b : systems) {
            const Transformer there({"", a, b, std::nullopt, {}});
            const Transformer back({"", b, a, std::nullopt, {}});
            const GaussKrugerProjection& p = *a.projection;
            // Northings run 2000–6000 km in 1000 km steps and offsets ±400 km in 100 km steps,
            // giving 5 × 9 = 45 starts per pair. Each start is placed in A's own form with its
            // false northing, false easting and zone number.
            for (double north = 2000000.0; north <= 6000000.0; north += 1000000.0) {
                for (double offset = -400000.0; offset <= 400000.0; offset += 100000.0) {
                    const SystemPoint start{north + p.falseNorthing,
                                            p.falseEasting + p.zonePrefix * 1e6 + offset, 50.0};
                    SystemPoint middle;
                    try {
                        middle = there.Convert(start);
                    } catch (const ArithmeticError&) {
                        // Only a zone number cannot carry a far point.
                        EXPECT_NE(b.projection ? b.projection->zonePrefix : 0, 0);
                        continue;
                    }
                    const SystemPoint end = back.Convert(middle);
                    largest = std::max(largest, std::hypot(end.x - start.x, end.y - start.y));
                    EXPECT_NEAR(end.h, start.h, 1e-6);  // the height went through the shifts
                }
            }
        }
    }
    std::printf("round trip: largest %.6f mm\n", largest * 1000.0);
    // The limit is 1e-6 m, one micrometre, on the horizontal closure of any start point.
    EXPECT_LT(largest, 1e-6);
}

TEST(Transformer, ZoneChangeOnOneDatumKeepsTheGeodeticPoint) {
    const Transformer t({"",
                         Plane(Datum::kBeijing1954, 114.0, 38),
                         Plane(Datum::kBeijing1954, 117.0, 20),
                         std::nullopt,
                         {}});
    const GeodeticPoint g{31.5, 115.2, 10.0};
    // Exact equality holds: with both systems on one datum the geodetic point passes through
    // unchanged.
    EXPECT_EQ(t.ConvertGeodetic(g).latitude, g.latitude);
    EXPECT_EQ(t.ConvertGeodetic(g).longitude, g.longitude);
    // On the common meridian's point the zone numbers are the only change.
    const SystemPoint out = t.Convert({3500000.0, 38500000.0, 0.0});
    // The zone-20 system's meridian lies 3° east, so the easting drops below 500 km there, but the
    // prefix 20 keeps y between 20 000 000 and 21 000 000 m.
    EXPECT_GT(out.y, 20000000.0);
    EXPECT_LT(out.y, 21000000.0);
}

TEST(Transformer, DirectShiftReplacesTheChainThroughWgs84) {
    Transformation t{"",
                     Plane(Datum::kBeijing1954, 114.0),
                     Plane(Datum::kCgcs2000, 114.0),
                     SevenParameters{10.0, 0.0, 0.0},
                     {}};
    const SystemPoint p{3500000.0, 500000.0, 0.0};
    const SystemPoint direct = Transformer(t).Convert(p);
    t.direct.reset();
    const SystemPoint chain = Transformer(t).Convert(p);
    // A 10 m X shift alone must move the result more than 1 m away from the standard chain's
    // result, which shows the direct shift was used.
    EXPECT_GT(std::hypot(direct.x - chain.x, direct.y - chain.y), 1.0);
}

// ConvertBack undoes Convert for each kind of datum step.
TEST(Transformer, ConvertBackUndoesConvert) {
    const CoordinateSystem bj54 = Plane(Datum::kBeijing1954, 114.0, 38);
    const CoordinateSystem cgcs = Plane(Datum::kCgcs2000, 114.0);
    // One case per datum step: a zone change on one datum, the standard chain through WGS-84, a
    // direct seven-parameter shift, and a direct three-parameter shift into a geographic target.
    const Transformation cases[] = {
        {"", bj54, Plane(Datum::kBeijing1954, 117.0, 20), std::nullopt, {}},
        {"", bj54, cgcs, std::nullopt, {}},
        {"", bj54, cgcs, SevenParameters{15.4, -120.7, -80.2, 3.1, -4.2, 7.5, -6.3}, {}},
        {"", bj54, StandardSystem(Datum::kWgs84), SevenParameters{15.4, -120.7, -80.2}, {}},
    };
    for (const Transformation& t : cases) {
        const Transformer chain(t);
        const SystemPoint start{3500000.0, 38450000.0, 150.0};
        const SystemPoint back = chain.ConvertBack(chain.Convert(start));
        EXPECT_NEAR(back.x, start.x, 1e-6);
        EXPECT_NEAR(back.y, start.y, 1e-6);
        EXPECT_NEAR(back.h, start.h, 1e-6);
    }
}

TEST(Transformer, RefusesAForeignZoneNumberAndFarPoints) {
    const Transformer t({"",
                         Plane(Datum::kCgcs2000, 114.0, 38),
                         StandardSystem(Datum::kCgcs2000),
                         std::nullopt,
                         {}});
    // With zone 38 configured, an easting with 39 in front is refused, while one with no zone
    // number at all is read as a plain easting.
    EXPECT_THROW(t.Convert({3500000.0, 39500000.0, 0.0}), ZonePrefixError);
    EXPECT_NO_THROW(t.Convert({3500000.0, 500000.0, 0.0}));  // a plain easting
    const Transformer far(
        {"", StandardSystem(Datum::kCgcs2000), Plane(Datum::kCgcs2000, 114.0), std::nullopt, {}});
    // Longitude 160° lies 46° from the 114° meridian, beyond what the projection accepts; latitude
    // 91° and a NaN latitude are refused as well.
    EXPECT_THROW(far.Convert({30.0, 160.0, 0.0}), ArithmeticError);
    EXPECT_THROW(far.Convert({91.0, 114.0, 0.0}), ArithmeticError);
    EXPECT_THROW(far.Convert({NAN, 114.0, 0.0}), ArithmeticError);
}

}  // namespace
}  // namespace wayfrel
