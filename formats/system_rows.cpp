/*
 * Writes transformed points as text, one CR LF line per point. Plane targets in CASS or CSV go
 * whole to FormatPlaneRows. Plane lists and all geographic targets are written here as name, two
 * coordinates and H: nine decimals of degrees or three of metres, and H always with three. Names
 * are quoted for CSV and passed through ListSafeName otherwise.
 */
#include "system_rows.h"

#include <charconv>
#include <stdexcept>

#include "geodesy/checked_math.h"

namespace wayfrel {
namespace {

// Correctly rounded, "." whatever the locale, no "-0.000".
std::string Fixed(double value, int decimals) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, checked::Finite(value),
                                   std::chars_format::fixed, decimals)
                         .ptr;
    std::string out(text, end);
    if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) {
        out.erase(0, 1);
    }
    return out;
}

// Quotes a name only when it holds a comma, quote, CR or LF, doubling each inner quote: a"b
// becomes "a""b".
std::string CsvName(std::string_view name) {
    if (name.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(name);
    }
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

}  // namespace

std::string FormatSystemRows(std::span<const PlaneRow> rows, bool geographic, PlaneFormat format) {
    if (!geographic && format != PlaneFormat::kList) {
        return FormatPlaneRows(rows, format);
    }
    // A plane target that is not a list has already returned, so from here on the target is either
    // geographic or a plane list.
    if (geographic && format == PlaneFormat::kCass) {
        throw std::invalid_argument("CASS holds plane coordinates only");
    }
    const int decimals = geographic ? 9 : 3;
    std::string text;
    if (format == PlaneFormat::kCsv) {
        // Only a geographic target reaches this with CSV, so the heading always names latitude and
        // longitude.
        text = "name,latitude,longitude,h\r\n";
    }
    for (const PlaneRow& row : rows) {
        text += format == PlaneFormat::kCsv ? CsvName(row.name) : ListSafeName(row.name);
        text += ',' + Fixed(row.x, decimals) + ',' + Fixed(row.y, decimals) + ',' +
                Fixed(row.h, 3) + "\r\n";
    }
    return text;
}

}  // namespace wayfrel
