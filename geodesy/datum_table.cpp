/*
 * Holds the single table of the four datums, with their spellings, inverse flattening and starting
 * shift, and answers lookups by enum, by file code and by command option.
 */
#include "datum_table.h"

#include <array>

namespace wayfrel {
namespace {

// The same three translations for BJ-54 and XA-80 are the program's long-time
// starting point; CGCS2000 and WGS-84 agree far below a handheld's accuracy.
constexpr SevenParameters kOldDatumShift{-6.0, -110.0, -48.0};
constexpr SevenParameters kNoShift{};

// Rows must stay in the enum's order, because DatumInfoOf indexes this array by the enum value.
const std::array<DatumInfo, 4> kDatums = {{
    {Datum::kBeijing1954, "54", "bj54", "北京54", "Beijing-1954", 298.3, kOldDatumShift, true},
    {Datum::kXian1980, "80", "xa80", "西安80", "Xi'an-1980", 298.257, kOldDatumShift, true},
    {Datum::kCgcs2000, "2000", "cgcs2000", "CGCS2000", "CGCS2000", 298.257222101, kNoShift,
     true},
    {Datum::kWgs84, "84", "wgs84", "WGS-84", "WGS-84", 298.257223563, kNoShift, false},
}};

}  // namespace

// Goes through EllipsoidFor, so each row's code must be one that EllipsoidFor knows, or this
// throws ArithmeticError.
const Ellipsoid& DatumInfo::ellipsoid() const { return EllipsoidFor(code); }

std::span<const DatumInfo> AllDatums() { return kDatums; }

const DatumInfo& DatumInfoOf(Datum datum) { return kDatums[static_cast<std::size_t>(datum)]; }

// Matching is exact and case-sensitive, and the first row with that code wins.
std::optional<Datum> DatumFromCode(std::string_view code) {
    for (const DatumInfo& info : kDatums) {
        if (info.code == code) return info.datum;
    }
    return std::nullopt;
}

std::optional<Datum> DatumFromOption(std::string_view option) {
    for (const DatumInfo& info : kDatums) {
        if (info.option == option) return info.datum;
    }
    return std::nullopt;
}

Shift DefaultShiftOf(Datum datum) { return {datum, DatumInfoOf(datum).defaultShift}; }

}  // namespace wayfrel
