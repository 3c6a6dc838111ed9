#pragma once

#include <string>

#include "formats/converted_points.h"

namespace wayfrel {

// The points of a finished run as CSV for spreadsheets: the UTF-8 byte-order
// mark (so that a spreadsheet reads Chinese names as UTF-8), the heading row
// "name,latitude,longitude", then one row per point in list order: its name as
// typed, its latitude and its longitude with the GPX document's six decimals
// (longitude 180 written -180). Rows end with CR LF (RFC 4180); a name holding
// a comma, a double quotation mark, CR or LF, or starting or ending with a
// blank, is quoted with its quotation marks doubled. Time and memory grow
// linearly.
std::string CsvDocument(const ConvertedPoints& run);

}  // namespace wayfrel
