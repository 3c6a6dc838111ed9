#include "wgs84_to_plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "arithmetic_error.h"
#include "ellipsoid.h"
#include "shift_model.h"
#include "three_parameter_shift.h"

namespace wayfrel {
namespace {

TEST(Cgcs2000, EllipsoidRow) {
    const Ellipsoid& e = EllipsoidFor("2000");
    EXPECT_EQ(e.a, 6378137.0);
    EXPECT_EQ(e.b, 6356752.3141);
    EXPECT_EQ(e.storedE2, 0.00669438002290);
    EXPECT_NEAR(e.a / (e.a - e.b), 298.257222101, 1e-6);  // the CGCS2000 flattening
}

struct KnownPoint {
    const char* datum;
    double latitude, longitude, height, lo, dx, dy, dz;
    double x, y, h;  // PROJ 9.1.1: cart on WGS-84, inverse helmert, inverse cart, tmerc
};

// Values from an independent PROJ pipeline on the same a, b and shift.
TEST(Wgs84ToPlane, KnownPointsPerDatum) {
    const KnownPoint points[] = {
        {"54", 31.625215, 110.3390422222, 2580, 111, -6, -110, -48, 3500532.526303, 437245.694718,
         2582.476837},
        {"54", 45.5, 127.9, 150, 123, -6, -110, -48, 5052263.318840, 882902.423204, 133.118066},
        {"54", 22.3, 114.17, 30, 114, -6, -110, -48, 2467079.320700, 517467.198158, 30.404022},
        {"80", 31.625215, 110.3390422222, 2580, 111, -6, -110, -48, 3500474.422679, 437246.734196,
         2688.225676},
        {"80", 45.5, 127.9, 150, 123, -6, -110, -48, 5052179.345681, 882896.047135, 239.504740},
        {"80", 22.3, 114.17, 30, 114, -6, -110, -48, 2467038.401639, 517466.909675, 135.795993},
        {"2000", 31.625215, 110.3390422222, 2580, 111, 0, 0, 0, 3500484.616234, 437290.678862,
         2580.000027},
        {"2000", 45.5, 127.9, 150, 123, 0, 0, 0, 5052207.016975, 882966.599075, 150.000051},
        {"2000", 22.3, 114.17, 30, 114, 0, 0, 0, 2467030.030249, 517517.421710, 30.000014},
    };
    for (const KnownPoint& p : points) {
        ReverseParameters parameters{.lo = p.lo, .dx = p.dx, .dy = p.dy, .dz = p.dz};
        const Wgs84ToPlane run(EllipsoidFor(p.datum), parameters);
        const PlaneCoordinates c = run.Convert(p.latitude, p.longitude, p.height);
        const std::string where = std::string(p.datum) + " " + std::to_string(p.latitude);
        EXPECT_NEAR(c.x, p.x, 2e-6) << where;
        EXPECT_NEAR(c.y, p.y, 2e-6) << where;
        EXPECT_NEAR(c.h, p.h, 2e-6) << where;
        EXPECT_EQ(c.meridian, p.lo) << where;
        EXPECT_EQ(c.zone, 0) << where;
    }
}

// A shift solved at a point brings that point's plane coordinates back.
TEST(Wgs84ToPlane, UndoesTheSolvedShift) {
    for (const char* datum : {"54", "80", "2000"}) {
        double DX = 0, DY = 0, DZ = 0;
        SolveShiftParameters(3500532, 437330, 31.3730774, 110.2020552, 111, 2600, 2580, DX, DY, DZ,
                             datum);
        const Wgs84ToPlane run(EllipsoidFor(datum),
                               ReverseParameters{.lo = 111, .dx = DX, .dy = DY, .dz = DZ});
        const PlaneCoordinates c =
            run.Convert(31 + 37 / 60.0 + 30.774 / 3600, 110 + 20 / 60.0 + 20.552 / 3600, 2580);
        EXPECT_NEAR(c.x, 3500532, 0.001) << datum;
        EXPECT_NEAR(c.y, 437330, 0.001) << datum;
        EXPECT_NEAR(c.h, 2600, 0.001) << datum;
    }
}

// Seven parameters forward (the conversion's own path) and back (this run)
// return the typed point; the forward path's 10⁻⁵″ truncation bounds it.
TEST(Wgs84ToPlane, UndoesASevenParameterShift) {
    const SevenParameters shift{-15.4, 120.3, 48.2, 1.8, -2.4, 3.1, 4.5};
    for (const char* datum : {"54", "80", "2000"}) {
        for (const auto& [x, y] :
             {std::pair{3500532.0, 437330.0}, std::pair{4200000.0, 580000.0}}) {
            double B = 0, L = 0;
            PlaneToWgs84(x, y, B, L, 111, 120, shift, datum);
            const Wgs84ToPlane run(EllipsoidFor(datum), ReverseParameters{.lo = 111,
                                                                          .dx = shift.dx,
                                                                          .dy = shift.dy,
                                                                          .dz = shift.dz,
                                                                          .rx = shift.rx,
                                                                          .ry = shift.ry,
                                                                          .rz = shift.rz,
                                                                          .ppm = shift.ppm});
            // The height the forward path reached on WGS-84 is not returned by
            // it; 120 m on the local datum is within a few metres of it, which
            // moves the plane point by far less than a millimetre.
            const PlaneCoordinates c = run.Convert(B, L, 120);
            EXPECT_NEAR(c.x, x, 0.002) << datum;
            EXPECT_NEAR(c.y, y, 0.002) << datum;
        }
    }
}

struct ZoneCase {
    double longitude;
    ZoneWidth width;
    bool prefix;
    double meridian;
    int zone;
};

// Automatic meridians either side of zone edges, with and without the zone
// number; the plain easting is the same either way and reads back.
TEST(Wgs84ToPlane, AutomaticMeridiansAndZoneNumbers) {
    const ZoneCase cases[] = {
        {112.4999, ZoneWidth::kThree, false, 111, 0}, {112.5001, ZoneWidth::kThree, false, 114, 0},
        {112.4999, ZoneWidth::kThree, true, 111, 37}, {112.5001, ZoneWidth::kThree, true, 114, 38},
        {113.9999, ZoneWidth::kSix, false, 111, 0},   {114.0001, ZoneWidth::kSix, false, 117, 0},
        {113.9999, ZoneWidth::kSix, true, 111, 19},   {114.0001, ZoneWidth::kSix, true, 117, 20},
        {73.6, ZoneWidth::kThree, true, 75, 25},      {134.9, ZoneWidth::kSix, true, 135, 23},
    };
    for (const ZoneCase& c : cases) {
        // CGCS2000 without shift: the local longitude is the WGS-84 one.
        const ReverseParameters parameters{.zoneWidth = c.width, .zonePrefix = c.prefix};
        const Wgs84ToPlane run(EllipsoidFor("2000"), parameters);
        const PlaneCoordinates p = run.Convert(30, c.longitude, 0);
        const std::string where = std::to_string(c.longitude);
        EXPECT_EQ(p.meridian, c.meridian) << where;
        EXPECT_EQ(p.zone, c.zone) << where;

        const Wgs84ToPlane fixed(EllipsoidFor("2000"), ReverseParameters{.lo = c.meridian});
        const PlaneCoordinates plain = fixed.Convert(30, c.longitude, 0);
        EXPECT_EQ(p.x, plain.x) << where;
        EXPECT_NEAR(p.y, plain.y + c.zone * 1e6, 1e-8) << where;
        // The easting lies on the side of the meridian the longitude is on.
        EXPECT_EQ(plain.y > 500000, c.longitude > c.meridian) << where;
        if (c.prefix) {
            const ZoneReading back = ReadZoneNumber(p.y);
            ASSERT_EQ(back.status, ZoneReading::Status::kZone) << where;
            EXPECT_EQ(back.meridian, c.meridian) << where;
            EXPECT_NEAR(back.easting, plain.y, 1e-8) << where;
        }
    }
}

TEST(Wgs84ToPlane, ZoneEdgeEastingsMirrorEachOther) {
    // At a 6° edge a point is 3° from both meridians: the two zones' eastings
    // mirror about 500 km and their northings agree.
    const Ellipsoid& krasovsky = EllipsoidFor("54");
    const PlaneCoordinates west =
        Wgs84ToPlane(krasovsky, ReverseParameters{.lo = 111}).Convert(35, 114, 100);
    const PlaneCoordinates east =
        Wgs84ToPlane(krasovsky, ReverseParameters{.lo = 117}).Convert(35, 114, 100);
    EXPECT_NEAR(west.y - 500000, 500000 - east.y, 1e-6);
    EXPECT_NEAR(west.x, east.x, 1e-6);
    EXPECT_NEAR(west.y, 773900, 200);  // about 3° of longitude at 35° N
}

TEST(Wgs84ToPlane, PackedLoIsReadAsPlaneToWgs84ReadsIt) {
    // 114.3 is 114°30′; 117.1530 is 117°15′30″.
    EXPECT_NEAR(PackedToDegrees(114.3), 114.5, 1e-12);
    EXPECT_NEAR(PackedToDegrees(117.153), 117 + 15.5 / 60, 1e-12);
    const PlaneCoordinates p =
        Wgs84ToPlane(EllipsoidFor("80"), ReverseParameters{.lo = 114.3}).Convert(30, 114.5, 0);
    EXPECT_NEAR(p.y, 500000, 1e-6);
}

TEST(Wgs84ToPlane, FaultsAreErrors) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Wgs84ToPlane run(EllipsoidFor("54"), ReverseParameters{.lo = 111});
    EXPECT_THROW(run.Convert(nan, 111, 0), ArithmeticError);
    EXPECT_THROW(run.Convert(30, inf, 0), ArithmeticError);
    EXPECT_THROW(run.Convert(30, 111, -inf), ArithmeticError);
    EXPECT_THROW(run.Convert(90.5, 111, 0), ArithmeticError);
    EXPECT_THROW(run.Convert(30, 150, 0), ArithmeticError);  // 39° from the meridian
    EXPECT_NO_THROW(run.Convert(30, 111 + 360, 0));          // the same meridian
    EXPECT_THROW(Wgs84ToPlane(EllipsoidFor("54"), ReverseParameters{.lo = inf}), ArithmeticError);

    // Zone numbers that would not read back are refused, not written.
    EXPECT_THROW(Wgs84ToPlane(EllipsoidFor("54"),
                              ReverseParameters{
                                  .lo = 114, .zoneWidth = ZoneWidth::kSix, .zonePrefix = true}),
                 ZoneNumberError);
    const Wgs84ToPlane europe(EllipsoidFor("2000"), ReverseParameters{.zonePrefix = true});
    EXPECT_THROW(europe.Convert(48, 11, 0), ZoneNumberError);
    try {
        europe.Convert(48, 11, 0);
    } catch (const ZoneNumberError& e) {
        EXPECT_EQ(e.meridian(), 12);
        EXPECT_EQ(e.width(), ZoneWidth::kThree);
    }
}

}  // namespace
}  // namespace wayfrel
