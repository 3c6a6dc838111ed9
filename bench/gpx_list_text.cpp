#include "gpx_list_text.h"

#include <charconv>

#include "bench_points.h"

namespace wayfrel::bench {

std::string InZoneListText(std::size_t count) {
    std::string text;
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
        text.append(
            buffer,
            std::to_chars(buffer, buffer + sizeof buffer, p.x, std::chars_format::fixed, 3).ptr);
        text += ',';
        text.append(
            buffer,
            std::to_chars(buffer, buffer + sizeof buffer, p.y, std::chars_format::fixed, 3).ptr);
    }
    return text;
}

}  // namespace wayfrel::bench
