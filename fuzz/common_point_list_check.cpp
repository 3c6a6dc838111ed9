// The common-point list on any text: a stop names a line of the text (or the
// whole text), or every row holds finite numbers and a zone meridian that is
// a zone's.
#include <cmath>
#include <string>
#include <variant>

#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "text/common_point_list.h"

namespace wayfrel::fuzz::common_point_list {

int Check(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto read = ReadCommonPointList(text);
    std::size_t lines = 1;
    for (const char c : text) {
        lines += c == '\n' || c == '\r' ? 1 : 0;
    }
    if (const auto* error = std::get_if<CommonPointListError>(&read)) {
        WAYFREL_REQUIRE(error->line <= lines && !error->message.empty(), error->message);
        return 0;
    }
    for (const CommonPointRow& row : std::get<std::vector<CommonPointRow>>(read)) {
        for (const double v : {row.x, row.y, row.H, row.B84, row.L84, row.H84}) {
            WAYFREL_REQUIRE(std::isfinite(v), row.name + " " + Show(v));
        }
        if (row.zoneMeridian) {
            WAYFREL_REQUIRE(*row.zoneMeridian >= 75 && *row.zoneMeridian <= 135,
                            Show(*row.zoneMeridian));
        }
    }
    return 0;
}

}  // namespace wayfrel::fuzz::common_point_list
