#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "geodesy/coordinate_system.h"

namespace wayfrel {

// A plane point made ready for conversion: the easting without its zone
// number (m) and, when Y carried a zone number, that zone's central meridian
// (whole degrees, which is also its packed angle), else 0 with `zoned` unset.
struct PlaneInput {
    double easting = 0.0;
    bool zoned = false;
    int meridian = 0;
};

// Reads the zone number of Y (x northing, y easting, m) and checks that the
// point is plausible: Y of 1,000,000 or more carries the zone number
// ⌊Y / 1,000,000⌋ in front of the easting (ReadZoneNumber); the easting must lie from 100,000 to
// 900,000 m and x from 100,000 to 6,700,000 m (about 1°N to 60°N). Otherwise the text after "第N行"
// that says what is wrong: a blank inside the name, a zone number that is no zone, X and Y perhaps
// swapped, WGS-84 degrees with a plane system chosen, an easting or X out of range. `line` is
// quoted; `fieldCount` (fields of the line) hints at a decimal comma.
std::variant<PlaneInput, std::string> CheckPlanePoint(double x, double y, std::string_view line,
                                                      std::size_t fieldCount);

// CheckPlanePoint in two halves, for the runs that check every point: the
// reading of a plausible point (none for any other), which looks at no text,
// and the reason for one that is not, which only a stop needs.
std::optional<PlaneInput> PlausiblePlanePoint(double x, double y);
std::string ImplausiblePlaneReason(double x, double y, std::string_view line,
                                   std::size_t fieldCount);

// The same checks for a point of a list on `system` (x northing, y easting as
// the list gives them, `fields` the line's fields): the text after "第N行"
// when the point cannot be on it, none when it can or when the system is no
// standard Gauss-Krüger grid (500 km false easting, no false northing), whose
// ranges are its own. A geographic system's ranges are its reader's. A CASS
// line is told how a system's list takes one (name,,Y,X,H).
std::optional<std::string> CheckSystemPlanePoint(const CoordinateSystem& system, double x, double y,
                                                 std::span<const std::string> fields);

}  // namespace wayfrel
