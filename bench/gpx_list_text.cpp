/*
 * Builds point lists as text from the generated in-zone plane points. Each line is "P", a
 * one-based index, then the two coordinates times a scale, in fixed notation with a set number of
 * decimals. Lines are joined by CR LF, with none after the last.
 */
#include "gpx_list_text.h"

#include <charconv>

#include "bench_points.h"

namespace wayfrel::bench {

namespace {

std::string ListText(std::size_t count, double scale, int decimals) {
    std::string text;
    // The 32 bytes per line are only an estimate: longer lines just make the string grow again.
    text.reserve(count * 32);
    char buffer[64];
    std::size_t i = 0;
    for (const PlanePoint& p : InZonePoints(count)) {
        if (i > 0) {
            text += "\r\n";
        }
        text += 'P';
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, ++i).ptr);
        text += ',';
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, p.x * scale,
                                          std::chars_format::fixed, decimals)
                                .ptr);
        text += ',';
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, p.y * scale,
                                          std::chars_format::fixed, decimals)
                                .ptr);
    }
    return text;
}

}  // namespace

std::string InZoneListText(std::size_t count) {
    return ListText(count, 1.0, 3);
}

// Northings of 2 000 to 5 980 km and eastings of 250 to 750 km scale to
// latitudes of 20° to 59.8° and longitudes of 25° to 75°.
std::string Wgs84ListText(std::size_t count) {
    // The scale and seven decimals keep every digit of the plane value, so 3500000.000 is written
    // as 35.0000000.
    return ListText(count, 1e-5, 7);
}

}  // namespace wayfrel::bench
