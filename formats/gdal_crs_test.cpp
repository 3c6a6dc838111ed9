/*
 * Checks that EpsgCodeOf picks the right code for each Chinese Gauss-Kruger zone of CGCS2000,
 * Beijing 1954 and Xian 1980, and gives none where EPSG defines none. The codes are compared with
 * the EPSG definitions that GDAL's OGRSpatialReference reads from PROJ's database. It also checks
 * that FillSpatialReference writes either a bare EPSG code or a custom Transverse Mercator with
 * its constants and TOWGS84 shift. GaussKruger builds every system under test, and
 * ExpectProjAgrees imports a code and compares its name and parameters with what the system was
 * built from.
 */
#include "formats/gdal_crs.h"

#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <string>

namespace wayfrel {
namespace {

// A zone of 0 gives a false easting of 500000 with no zone prefix, which is the meridian-named
// form; zone 39 gives 39500000.
CoordinateSystem GaussKruger(Datum datum, double meridian, int zone, SevenParameters shift = {}) {
    CoordinateSystem system;
    system.datum = datum;
    GaussKrugerProjection gk;
    gk.centralMeridian = meridian;
    gk.zonePrefix = zone;
    gk.falseEasting = zone * 1e6 + 500000.0;
    system.projection = gk;
    system.toWgs84 = shift;
    return system;
}

struct Family {
    Datum datum;
    const char* epsgName;  // the datum as EPSG names it
};
// Each datum paired with the name its EPSG systems begin with, so the zone loops below run once
// per datum.
constexpr Family kFamilies[] = {{Datum::kCgcs2000, "CGCS2000"},
                                {Datum::kBeijing1954, "Beijing 1954"},
                                {Datum::kXian1980, "Xian 1980"}};

// Each code Wayfrel gives names, in PROJ's database, the system it was given
// for: the datum, the meridian, the false easting, the zone or CM in its name.
void ExpectProjAgrees(int code, const Family& family, double meridian, double falseEasting,
                      const std::string& nameEnd) {
    OGRSpatialReference reference;
    // A failed import returns from this helper only; the caller's loop goes on with the next code.
    ASSERT_EQ(reference.importFromEPSG(code), OGRERR_NONE) << code;
    const std::string name = reference.GetName();
    // rfind from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(name.rfind(family.epsgName, 0), 0u) << code << " " << name;
    EXPECT_TRUE(name.ends_with(nameEnd)) << code << " " << name << " / " << nameEnd;
    // Exact comparisons hold because the expected values are products of small integers, e.g. 39 ×
    // 3 = 117 and 39 × 1e6 + 500000 = 39500000.
    EXPECT_EQ(reference.GetProjParm(SRS_PP_CENTRAL_MERIDIAN), meridian) << code;
    EXPECT_EQ(reference.GetProjParm(SRS_PP_FALSE_EASTING), falseEasting) << code;
    EXPECT_EQ(reference.GetProjParm(SRS_PP_SCALE_FACTOR), 1.0) << code;
}

TEST(EpsgCode, EveryChineseGaussKrugerCodeMatchesProjDatabase) {
    for (const Family& family : kFamilies) {
        // The 3° zones 25–45 have meridians 75°–135° E. Each meridian is checked twice: once with
        // its zone prefix in the false easting, and once named by its meridian (zone 0, false
        // easting 500000).
        for (int zone = 25; zone <= 45; ++zone) {
            const double cm = zone * 3.0;
            const auto withZone = EpsgCodeOf(GaussKruger(family.datum, cm, zone));
            ASSERT_TRUE(withZone);
            ExpectProjAgrees(*withZone, family, cm, zone * 1e6 + 500000.0,
                             "3-degree Gauss-Kruger zone " + std::to_string(zone));
            const auto cmCode = EpsgCodeOf(GaussKruger(family.datum, cm, 0));
            ASSERT_TRUE(cmCode);
            const bool onSix = zone % 2 == 1;  // 75, 81 … are 6° meridians
            // An odd zone, e.g. 25 at 75°, falls on a 6° meridian (zone 13: 13 × 6 − 3 = 75). The
            // meridian-named code there is the 6° one, named without "3-degree".
            ExpectProjAgrees(*cmCode, family, cm, 500000.0,
                             std::string(onSix ? "Gauss-Kruger CM " : "3-degree Gauss-Kruger CM ") +
                                 std::to_string(zone * 3) + "E");
        }
        // The 6° zones 13–23 have meridian zone × 6 − 3, so 13 → 75° and 23 → 135°. Only the
        // zone-prefixed form is checked for them.
        for (int zone = 13; zone <= 23; ++zone) {
            const double cm = zone * 6.0 - 3.0;
            const auto code = EpsgCodeOf(GaussKruger(family.datum, cm, zone));
            ASSERT_TRUE(code);
            ExpectProjAgrees(*code, family, cm, zone * 1e6 + 500000.0,
                             " / Gauss-Kruger zone " + std::to_string(zone));
        }
    }
}

TEST(EpsgCode, Cgcs2000ThreeDegreeZone39Is4527) {
    EXPECT_EQ(EpsgCodeOf(GaussKruger(Datum::kCgcs2000, 117, 39)), 4527);
}

// A meridian that is a 3° and a 6° zone's: the family the user chose.
TEST(EpsgCode, TheChosenZoneWidthsFamily) {
    struct Case {
        Datum datum;
        int width;
        int code;
    };
    const Case cases[] = {
        {Datum::kCgcs2000, 3, 4548},     {Datum::kCgcs2000, 6, 4509},
        {Datum::kCgcs2000, 0, 4509},     {Datum::kBeijing1954, 3, 2436},
        {Datum::kBeijing1954, 6, 21460}, {Datum::kXian1980, 3, 2384},
        {Datum::kXian1980, 6, 2345},
    };
    for (const Case& c : cases) {
        // 117° is both 3° zone 39 and 6° zone 20, so zoneWidth decides which family's code comes
        // back. For CGCS2000, width 0 gives the same code as width 6.
        CoordinateSystem system = GaussKruger(c.datum, 117, 0);
        system.projection->zoneWidth = c.width;
        EXPECT_EQ(EpsgCodeOf(system), c.code) << c.width;
    }
    // 114° is only a 3° meridian ((114 + 3) / 6 = 19.5), so asking for a 6° zone there gives no
    // code.
    CoordinateSystem notSix = GaussKruger(Datum::kCgcs2000, 114, 0);
    notSix.projection->zoneWidth = 6;
    EXPECT_FALSE(EpsgCodeOf(notSix));
}

TEST(EpsgCode, NoneWhereEpsgHasNone) {
    struct Case {
        const char* what;
        CoordinateSystem system;
    };
    // Each case changes one thing that the EPSG Gauss-Kruger systems fix: a meridian off the 3°
    // grid, a scale other than 1, a projection height, a zone prefix matching no 6° meridian, a
    // meridian west of 75°, an ellipsoid given by axis and flattening instead of a datum, and a
    // nonzero false northing.
    CoordinateSystem offMeridian = GaussKruger(Datum::kBeijing1954, 111.5, 0);
    CoordinateSystem scaled = GaussKruger(Datum::kXian1980, 111, 0);
    scaled.projection->k0 = 0.9996;
    CoordinateSystem raised = GaussKruger(Datum::kCgcs2000, 114, 0);
    raised.projection->projectionHeight = 500;
    CoordinateSystem wrongZone = GaussKruger(Datum::kCgcs2000, 114, 20);  // 114 is no 6° meridian
    CoordinateSystem west = GaussKruger(Datum::kCgcs2000, 72, 0);
    CoordinateSystem user = GaussKruger(Datum::kCgcs2000, 111, 0);
    user.datum.reset();
    user.semiMajorAxis = 6378245;
    user.inverseFlattening = 298.3;
    CoordinateSystem northing = GaussKruger(Datum::kCgcs2000, 111, 0);
    northing.projection->falseNorthing = -3000000;
    const Case cases[] = {
        {"meridian 111.5", offMeridian}, {"k0", scaled},       {"projection height", raised},
        {"zone of no width", wrongZone}, {"west of 75", west}, {"user ellipsoid", user},
        {"false northing", northing}};
    for (const Case& c : cases) {
        EXPECT_FALSE(EpsgCodeOf(c.system)) << c.what;
    }
}

TEST(SpatialReference, CustomTransverseMercatorCarriesEveryConstantAndShift) {
    CoordinateSystem system =
        GaussKruger(Datum::kBeijing1954, 111.5, 0, {-6, -110, -48, 1, 2, 3, 4});
    // k0, false northing and projection height all differ from EPSG's values. With a = 6378245 m,
    // the 100 m height gives a scale of 0.9999 × 6378345 / 6378245, about 0.99991568.
    system.projection->k0 = 0.9999;
    system.projection->falseNorthing = -10;
    system.projection->projectionHeight = 100;
    OGRSpatialReference reference;
    FillSpatialReference(system, reference);
    EXPECT_EQ(reference.GetProjParm(SRS_PP_CENTRAL_MERIDIAN), 111.5);
    // The projection height is a scale on the datum's own ellipsoid.
    EXPECT_NEAR(reference.GetProjParm(SRS_PP_SCALE_FACTOR), 0.9999 * (6378345.0 / 6378245.0),
                1e-12);
    EXPECT_EQ(reference.GetProjParm(SRS_PP_FALSE_NORTHING), -10);
    EXPECT_EQ(reference.GetSemiMajor(), 6378245.0);
    EXPECT_EQ(reference.GetInvFlattening(), 298.3);
    double towgs84[7] = {};
    ASSERT_EQ(reference.GetTOWGS84(towgs84, 7), OGRERR_NONE);
    // Position-vector rotations: the coordinate-frame ones negated.
    const double expected[7] = {-6, -110, -48, -1, -2, -3, 4};
    // Translations and the scale term pass unchanged (4 stays 4), while each rotation flips sign
    // (1 becomes −1).
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(towgs84[i], expected[i]) << i;
    }
}

TEST(SpatialReference, EpsgSystemWithAShiftKeepsEpsgNamesAndTheShiftButNoCode) {
    OGRSpatialReference reference;
    // Zone 19 names a 6° Beijing 1954 system at 111°, but the given shift rules out the bare code.
    FillSpatialReference(GaussKruger(Datum::kBeijing1954, 111, 19, {-6, -110, -48}), reference);
    // GetAuthorityCode(nullptr) asks for the root node's code; a null result means none was set.
    EXPECT_EQ(reference.GetAuthorityCode(nullptr), nullptr);
    EXPECT_STREQ(reference.GetName(), "Beijing 1954 / Gauss-Kruger zone 19");
    EXPECT_EQ(reference.GetProjParm(SRS_PP_FALSE_EASTING), 19500000.0);
    double towgs84[3] = {};
    ASSERT_EQ(reference.GetTOWGS84(towgs84, 3), OGRERR_NONE);
    // Only the three translations were given, and the Y one is checked as a sample.
    EXPECT_EQ(towgs84[1], -110);
}

// A bare code only where the file means EPSG's own definition: CGCS2000
// without a shift. BJ-54 always carries its shift, explicit zeros too.
TEST(SpatialReference, BareCodeOnlyWithoutAShiftOfItsOwn) {
    OGRSpatialReference reference;
    FillSpatialReference(GaussKruger(Datum::kCgcs2000, 117, 39), reference);
    EXPECT_STREQ(reference.GetAuthorityCode(nullptr), "4527");
    // The same reference is filled again, so this second fill must also drop the 4527 code from
    // the first.
    FillSpatialReference(GaussKruger(Datum::kBeijing1954, 117, 20, {}), reference);
    EXPECT_EQ(reference.GetAuthorityCode(nullptr), nullptr);
    // Prefilled with ones so the loop shows that zeros were written, not left over.
    double towgs84[7] = {1, 1, 1, 1, 1, 1, 1};
    ASSERT_EQ(reference.GetTOWGS84(towgs84, 7), OGRERR_NONE);
    for (double value : towgs84) {
        EXPECT_EQ(value, 0.0);
    }
}

TEST(SpatialReference, Wgs84Is4326EastFirst) {
    CoordinateSystem system;
    system.datum = Datum::kWgs84;
    OGRSpatialReference reference;
    FillSpatialReference(system, reference);
    EXPECT_STREQ(reference.GetAuthorityCode(nullptr), "4326");
    // Mapping {2, 1} makes a point's first value the SRS's second axis, longitude. Points
    // therefore go in east first, although EPSG 4326 lists latitude first.
    EXPECT_EQ(reference.GetDataAxisToSRSAxisMapping(), (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace wayfrel
