#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace wayfrel {

// One point of a plane list: northing x and easting y (m, the easting as it is
// to be written, zone number included when wanted) and height h (m).
struct PlaneRow {
    std::string_view name;  // UTF-8
    double x = 0.0;
    double y = 0.0;
    double h = 0.0;
};

enum class PlaneFormat {
    // "name,X,Y": the point list the main window reads.
    kList,
    // CASS coordinate file (.dat): "name,,Y,X,H", east before north.
    kCass,
    // CSV with the heading row "name,x_north,y_east,h".
    kCsv,
};

// The whole file text of `rows` in `format`. Every line, the last included,
// ends with CR LF (the windows' text convention, and what CAD programs on
// Windows expect). Numbers are written with exactly three decimals (1 mm),
// correctly rounded from the double, "." whatever the locale, and "0.000"
// rather than "-0.000" for values that round to zero.
//
// Names are written so that the file reads back into the same fields: in the
// list, every character the point-list reading takes as a separator (blank,
// U+3000, tab, CR, LF, "," ";" ":" and their full-width forms "，" "、" "；"
// "：") becomes "_", and the same in CASS files (their names reach the
// point-list reading when read back); in CSV a name holding a comma, quotation mark, CR or LF is
// quoted with its quotation marks doubled (RFC 4180).
//
// Throws ArithmeticError for a non-finite coordinate.
std::string FormatPlaneRows(std::span<const PlaneRow> rows, PlaneFormat format);

// The same piece by piece: the heading line of `format` ("" but for CSV), and
// one row appended to `out` (nothing when it throws).
std::string_view PlaneHeading(PlaneFormat format);
void AppendPlaneRow(std::string& out, const PlaneRow& row, PlaneFormat format);

// The bytes WritePlaneRow may need for a row whose name has `nameBytes`
// bytes: the name quoted with every byte doubled, three numbers of any size,
// separators and CR LF.
constexpr std::size_t PlaneRowRoom(std::size_t nameBytes) {
    return 2 * nameBytes + 2 + 3 * 320 + 8;
}

// One row written at `out`, which has PlaneRowRoom(row.name.size()) bytes;
// returns the end. For writers that keep their own buffers (no string grows
// per number). Throws ArithmeticError as FormatPlaneRows; the bytes at `out`
// are then undefined.
char* WritePlaneRow(char* out, const PlaneRow& row, PlaneFormat format);

// A name as the point list writes it (kList above): every separator of the
// point-list reading becomes "_".
std::string ListSafeName(std::string_view name);

}  // namespace wayfrel
