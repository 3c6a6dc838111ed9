#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "ellipsoid.h"
#include "shift_model.h"

namespace wayfrel {

// The datums a point list, an option, a window and wayfrel.ini can name. One
// table (DatumInfoOf) maps each to every spelling and constant; nothing else
// spells a datum.
enum class Datum { kBeijing1954, kXian1980, kCgcs2000, kWgs84 };

struct DatumInfo {
    Datum datum;
    std::string_view code;         // as files and the calculator write it: "54", "80", "2000", "84"
    std::string_view option;       // as the commands take it: "bj54", "xa80", "cgcs2000", "wgs84"
    std::string_view chineseName;  // as the windows show it: "北京54" …
    std::string_view englishName;  // "Beijing-1954" …
    // The geocentric ellipsoid's inverse flattening (the defining constant PROJ
    // and GeographicLib take); a is Ellipsoid::a.
    double inverseFlattening;
    // The shift a run starts from (WGS-84 minus local earth-centred, m): the
    // window's first values, the commands' defaults.
    SevenParameters defaultShift;
    // True for the Gauss-Krüger plane datums (BJ-54, XA-80, CGCS2000).
    bool plane;

    const Ellipsoid& ellipsoid() const;
};

// Every datum, in the order the windows list them.
std::span<const DatumInfo> AllDatums();

const DatumInfo& DatumInfoOf(Datum datum);

// None for a spelling that names no datum.
std::optional<Datum> DatumFromCode(std::string_view code);
std::optional<Datum> DatumFromOption(std::string_view option);

// A datum shift with the datum it belongs to: three parameters when
// parameters.IsThreeParameter(), else seven. The one form of a shift from the
// solvers to the conversion.
struct Shift {
    Datum datum = Datum::kBeijing1954;
    SevenParameters parameters;

    bool IsSevenParameter() const { return !parameters.IsThreeParameter(); }
};

// The datum's starting shift.
Shift DefaultShiftOf(Datum datum);

}  // namespace wayfrel
