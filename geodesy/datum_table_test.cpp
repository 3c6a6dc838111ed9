#include "datum_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wayfrel {
namespace {

// Every spelling reads back as its datum, and the table is in enum order.
TEST(DatumTableTest, EverySpellingReadsBackAsItsDatum) {
    for (const DatumInfo& info : AllDatums()) {
        EXPECT_EQ(&DatumInfoOf(info.datum), &info);
        EXPECT_EQ(DatumFromCode(info.code), info.datum) << info.code;
        EXPECT_EQ(DatumFromOption(info.option), info.datum) << info.option;
    }
    EXPECT_EQ(DatumFromCode("1954"), std::nullopt);
    EXPECT_EQ(DatumFromOption("BJ54"), std::nullopt);
}

// The flattening agrees with the ellipsoid's a and b, which the conversions use.
TEST(DatumTableTest, FlatteningAgreesWithTheEllipsoid) {
    for (const DatumInfo& info : AllDatums()) {
        const Ellipsoid& e = info.ellipsoid();
        EXPECT_NEAR(e.a / (e.a - e.b), info.inverseFlattening, 1e-3) << info.code;
    }
}

TEST(DatumTableTest, StartingShifts) {
    const Shift bj54 = DefaultShiftOf(Datum::kBeijing1954);
    EXPECT_EQ(bj54.datum, Datum::kBeijing1954);
    EXPECT_EQ(bj54.parameters.dx, -6.0);
    EXPECT_EQ(bj54.parameters.dy, -110.0);
    EXPECT_EQ(bj54.parameters.dz, -48.0);
    EXPECT_FALSE(bj54.IsSevenParameter());
    EXPECT_EQ(DefaultShiftOf(Datum::kXian1980).parameters.dy, -110.0);
    EXPECT_EQ(DefaultShiftOf(Datum::kCgcs2000).parameters.dx, 0.0);
    EXPECT_FALSE(DatumInfoOf(Datum::kWgs84).plane);
}

}  // namespace
}  // namespace wayfrel
