/*
 * Checks HeadingColumn against spellings with mixed case, padding, ASCII and full-width units, and
 * a heading that holds brackets itself, along with texts that must not match. It also spot-checks
 * ColumnHeading and HasDigit.
 */
#include "text/point_headings.h"

#include <gtest/gtest.h>

namespace wayfrel {
namespace {

TEST(PointHeadings, OneTableForEveryColumn) {
    struct Case {
        const char* cell;
        std::optional<PointColumn> column;
    };
    // "(m)" stays unmatched because a unit needs text before it, and "Xm" stays unmatched because
    // only a bracketed unit is cut off.
    const Case cases[] = {
        {"点名", PointColumn::kName},
        {" Name ", PointColumn::kName},
        {"X(m)", PointColumn::kNorth},
        {"x（米）", PointColumn::kNorth},
        {"North", PointColumn::kNorth},
        {"Northing", PointColumn::kNorth},
        {"北坐标", PointColumn::kNorth},
        {"纵坐标", PointColumn::kNorth},
        {"X(北)", PointColumn::kNorth},
        {"Y(m)", PointColumn::kEast},
        {"East", PointColumn::kEast},
        {"EASTING", PointColumn::kEast},
        {"东坐标", PointColumn::kEast},
        {"H(m)", PointColumn::kHeight},
        {"Height", PointColumn::kHeight},
        {"高程", PointColumn::kHeight},
        {"纬度[°]", PointColumn::kLatitude},
        {"lon", PointColumn::kLongitude},
        {"大地高", PointColumn::kGpsHeight},
        {"H84", PointColumn::kGpsHeight},
        // Not headings: numbers, words of other columns, a unit alone.
        {"3500532", std::nullopt},
        {"备注", std::nullopt},
        {"(m)", std::nullopt},
        {"", std::nullopt},
        {"Xm", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeadingColumn(c.cell), c.column) << c.cell;
    }
    EXPECT_EQ(ColumnHeading(PointColumn::kHeight), "h");
    // The letters O make no difference: a single ASCII digit is enough for true.
    EXPECT_TRUE(HasDigit("35OO000"));
    EXPECT_FALSE(HasDigit("北坐标(m)"));
}

}  // namespace
}  // namespace wayfrel
