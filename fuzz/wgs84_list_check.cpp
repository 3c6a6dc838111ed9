// The WGS-84 point list on any text: a stop names a line of the text, or every
// point lies in range with its line; and a second reading of the same text
// gives the same.
#include <cmath>
#include <string>
#include <variant>

#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "text/wgs84_list.h"

namespace wayfrel::fuzz::wgs84_list {

int Check(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto read = ReadWgs84List(text);
    std::size_t lines = 1;
    for (const char c : text) {
        lines += c == '\n' || c == '\r' ? 1 : 0;
    }
    if (const auto* error = std::get_if<Wgs84ListError>(&read)) {
        WAYFREL_REQUIRE(error->line >= 1 && error->line <= lines, error->message);
        WAYFREL_REQUIRE(error->message.starts_with("第" + std::to_string(error->line) + "行"),
                        error->message);
        return 0;
    }
    std::size_t previous = 0;
    for (const Wgs84ListPoint& p : std::get<std::vector<Wgs84ListPoint>>(read)) {
        WAYFREL_REQUIRE(p.latitude >= -90 && p.latitude <= 90, Show(p.latitude));
        WAYFREL_REQUIRE(p.longitude >= -180 && p.longitude <= 360, Show(p.longitude));
        WAYFREL_REQUIRE(!p.height || std::isfinite(*p.height), p.name);
        WAYFREL_REQUIRE(p.line > previous && p.line <= lines, p.name);
        previous = p.line;
    }
    const auto again = ReadWgs84List(text);
    WAYFREL_REQUIRE(std::get<std::vector<Wgs84ListPoint>>(again).size() ==
                        std::get<std::vector<Wgs84ListPoint>>(read).size(),
                    "a second reading differs");
    return 0;
}

}  // namespace wayfrel::fuzz::wgs84_list
