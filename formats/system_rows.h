#pragma once

#include <span>
#include <string>

#include "plane_formats.h"

namespace wayfrel {

// The text of transformed points in the target system's form. Plane targets:
// list "name,X,Y,H", CASS "name,,Y,X,H" and CSV as FormatPlaneRows writes
// them (three decimals); geographic targets: list "name,B,L,H" and CSV with
// the heading "name,latitude,longitude,h", B and L with nine decimals of
// degrees (0.1 mm), H with three. Names as FormatPlaneRows writes them; CR LF
// line ends. Throws ArithmeticError for a non-finite value; a geographic
// target has no CASS form (std::invalid_argument).
std::string FormatSystemRows(std::span<const PlaneRow> rows, bool geographic, PlaneFormat format);

}  // namespace wayfrel
