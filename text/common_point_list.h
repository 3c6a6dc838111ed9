#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "geodesy/common_point_solution.h"

namespace wayfrel {

// A list of common points, one per line: name, X, Y, H, B, L, H84 (a heading
// line first is allowed). X northing, Y easting (m, with the 500 000 m false
// easting; a zone number in front selects the point's own central meridian),
// H local height (m), B and L WGS-84 latitude and longitude in decimal degrees
// or as d°m′s″, H84 WGS-84 ellipsoidal height (m). Numbers use "." whatever
// the locale.

inline constexpr std::size_t kCommonPointFieldCount = 7;

// One point as read, before the datum and the central meridian are chosen.
struct CommonPointRow {
    std::string name;
    double x = 0.0;  // m
    double y = 0.0;  // m, false easting included, zone number removed
    double H = 0.0;  // m
    // The central meridian (packed, whole degrees) named by a zone number in
    // Y: zones 13–23 are 6° zones (meridian 6n − 3), 24–45 3° zones (3n).
    std::optional<double> zoneMeridian;
    double B84 = 0.0;  // in `form`
    double L84 = 0.0;
    AngleForm form = AngleForm::kDecimalDegrees;
    double H84 = 0.0;  // m
};

// The fields of one line. Commas, tabs, ";", ":" and the full-width "，", "、",
// "；", "：" each end a field (so an empty field between two of them stays);
// a line without any of them is split at runs of blanks. Blanks around a
// field are dropped, and so are empty fields at the end of the line.
std::vector<std::string> SplitCommonPointLine(std::string_view line);

// Reads the seven fields of one point. On failure, the reason in Chinese
// (without a line number), naming the field and quoting its text.
std::variant<CommonPointRow, std::string> ReadCommonPointFields(
    std::span<const std::string> fields);

// True for a line that is a heading rather than a point: no digit in its
// second and third fields (X, Y or B, L; a CASS point's empty code and its Y),
// the one heading rule (a heading is allowed only as the first non-empty
// line).
bool IsCommonPointHeading(std::span<const std::string> fields);

// The non-empty lines of a list (an initial byte-order mark dropped; CR LF,
// LF and a lone CR end a line), split into fields, without a heading line.
struct CommonPointLine {
    std::size_t line = 0;  // 1-based, blank lines counted
    std::vector<std::string> fields;
};
std::vector<CommonPointLine> CommonPointLines(std::string_view text);

struct CommonPointListError {
    std::size_t line = 0;  // 1-based, blank lines counted; 0 for the whole text
    std::string message;   // "第N行…"
};

// Reads a whole list: blank lines are skipped, the first bad line stops the
// reading with its line number. An empty list is an error too.
std::variant<std::vector<CommonPointRow>, CommonPointListError> ReadCommonPointList(
    std::string_view text);

// The point for the solution: on `datumCode`, with central meridian `lo`
// (packed) unless the row names its zone.
CommonPoint ToCommonPoint(const CommonPointRow& row, std::string_view datumCode, double lo);

}  // namespace wayfrel
