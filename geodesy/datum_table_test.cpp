#include "datum_table.h"

#include <gtest/gtest.h>

namespace wayfrel {
namespace {

TEST(DatumTable, EverySpellingFindsItsDatum) {
    for (const DatumInfo& info : AllDatums()) {
        EXPECT_EQ(DatumFromCode(info.code), info.datum);
        EXPECT_EQ(DatumFromOption(info.option), info.datum);
        EXPECT_EQ(&DatumInfoOf(info.datum), &info);
    }
    EXPECT_FALSE(DatumFromCode("55"));
    EXPECT_FALSE(DatumFromOption("BJ54"));
}

TEST(DatumTable, StartingShifts) {
    EXPECT_EQ(DefaultShiftOf(Datum::kBeijing1954).parameters.dy, -110.0);
    EXPECT_EQ(DefaultShiftOf(Datum::kXian1980).parameters.dz, -48.0);
    EXPECT_TRUE(DefaultShiftOf(Datum::kCgcs2000).parameters.IsThreeParameter());
    EXPECT_EQ(DefaultShiftOf(Datum::kCgcs2000).parameters.dx, 0.0);
}

}  // namespace
}  // namespace wayfrel
