#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace wayfrel {

// A CASS coordinate file line that cannot be read: its 1-based number and a
// Chinese message naming it.
struct CassListError {
    std::size_t line = 0;
    std::string message;
};

// Reads a CASS coordinate file (.dat), one point a line "name,code,Y,X,H"
// (code and H may be empty, H may be missing; Y the easting, perhaps with its
// zone number, X the northing, m), and gives it as a point list "name,X,Y",
// line for line (an empty or blank line stays empty), so that the list's
// reading names the file's own lines. Only commas separate; a line with fewer
// than four or more than five fields stops. The numbers are checked by the
// list's reading.
std::variant<std::string, CassListError> CassToPointList(std::string_view text);

}  // namespace wayfrel
