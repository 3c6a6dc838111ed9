/*
 * Checks that the datum table round-trips every spelling, agrees with the ellipsoid constants, and
 * starts the old datums from their three-translation shift.
 */
#include "geodesy/datum_table.h"

#include <gtest/gtest.h>

namespace wayfrel {
namespace {

TEST(DatumTableTest, EverySpellingLeadsBackToItsDatumAndItsEllipsoid) {
    for (const DatumInfo& info : AllDatums()) {
        EXPECT_EQ(&DatumInfoOf(info.datum), &info);
        EXPECT_EQ(DatumFromCode(info.code), info.datum);
        EXPECT_EQ(DatumFromOption(info.option), info.datum);
        // The tabulated b and the defining flattening agree to well below a millimetre.
        const Ellipsoid& e = info.ellipsoid();
        // For WGS-84, 6378137·(1 − 1/298.257223563) gives 6356752.3142 m, so 1 mm covers the
        // table's four-decimal b.
        EXPECT_NEAR(e.a * (1.0 - 1.0 / info.inverseFlattening), e.b, 1e-3) << info.option;
    }
    // Lookups are exact: an unlisted code and an upper-case option both find nothing.
    EXPECT_EQ(DatumFromCode("55"), std::nullopt);
    EXPECT_EQ(DatumFromOption("BJ54"), std::nullopt);
}

TEST(DatumTableTest, OldDatumsStartFromTheWindowsShiftAndTheNewOnesFromNone) {
    EXPECT_EQ(DefaultShiftOf(Datum::kXian1980).parameters.dy, -110.0);
    EXPECT_FALSE(DefaultShiftOf(Datum::kBeijing1954).IsSevenParameter());
    EXPECT_EQ(DefaultShiftOf(Datum::kCgcs2000).parameters.dx, 0.0);
}

}  // namespace
}  // namespace wayfrel
