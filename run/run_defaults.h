#pragma once

#include <string_view>

namespace wayfrel {

// The one source of the parameter texts a run starts from: the main window's
// first texts, `wayfrel convert`'s defaults and GenerateGpxInput's members.
inline constexpr std::string_view kDefaultLo = "111";  // central meridian, packed angle
inline constexpr std::string_view kDefaultH = "2600";  // mean height, m

// The three-parameter shift a datum starts from (metres, as typed).
struct ShiftTexts {
    std::string_view dx;
    std::string_view dy;
    std::string_view dz;
};
// BJ-54 and XA-80 (and WGS-84 lists, which read but never use a shift).
inline constexpr ShiftTexts kDefaultShift = {"-6", "-110", "-48"};
// CGCS2000 and WGS-84 agree far below a handheld receiver's accuracy.
inline constexpr ShiftTexts kCgcs2000Shift = {"0", "0", "0"};

// The shift a datum starts from, by DatumCode ("54", "80", "2000", "84").
constexpr ShiftTexts DefaultShiftFor(std::string_view datumCode) {
    return datumCode == "2000" ? kCgcs2000Shift : kDefaultShift;
}

// Rotations (arc-seconds) and scale (ppm) of the seven-parameter shift: none
// unless a seven-parameter solution is put in force.
inline constexpr std::string_view kDefaultRotationOrScale = "0";

}  // namespace wayfrel
