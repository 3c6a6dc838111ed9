/*
 * Gives each converted point a height, either from the heights read with the points or by scanning
 * the cleaned list in step with the points and reading the height field after X and Y. A point
 * whose height field is missing or empty gets the fallback.
 */
#include "run/point_heights.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "text/number_field.h"
#include "text/point_list.h"

namespace wayfrel {

std::vector<double> OwnHeights(const ConvertedPoints& points, double fallback) {
    std::vector<double> heights;
    heights.reserve(points.points.size());
    // Points that came read carry their heights directly, one optional per point; a missing one
    // takes the fallback.
    if (!points.ownHeights.empty()) {
        for (const std::optional<double>& own : points.ownHeights) {
            heights.push_back(own.value_or(fallback));
        }
        return heights;
    }
    const std::string_view list = points.cleanedList;
    std::size_t at = 0;
    // The cleaned list's lines end in CR LF; the points' lines come after
    // firstPointLine - 1 lines (a heading).
    for (std::size_t skip = 1; skip < points.firstPointLine && at < list.size(); ++skip) {
        const std::size_t end = list.find('\n', at);
        at = end == std::string_view::npos ? list.size() : end + 1;
    }
    // Each following line of the list is taken as the line of the next point, in order.
    for (std::size_t i = 0; i < points.points.size(); ++i) {
        std::size_t end = list.find('\n', at);
        end = end == std::string_view::npos ? list.size() : end;
        std::string_view line = list.substr(at, end - at);
        at = end + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        std::optional<double> own;
        // The name may be quoted ("P,2"): the fields after it are counted.
        const std::size_t nameEnd = std::min(NameEnd(line), line.size());
        std::size_t field = 1;
        std::size_t start = nameEnd + 1;
        // Fields after the name count from 1, and k == size closes the last field. For "P,10,20,5"
        // the name ends at the comma at 1, fields 1 and 2 are 10 and 20, and field 3 ("5") is
        // read; the loop stops there.
        for (std::size_t k = start; k <= line.size() && field < 4; ++k) {
            if (k == line.size() || line[k] == ',') {
                if (field == 3) {
                    const std::string_view text = line.substr(start, k - start);
                    // An empty height field gives no value, so the point falls back to the run's
                    // height.
                    own = text.empty() ? std::nullopt : ReadNumberField(text);
                }
                ++field;
                start = k + 1;
            }
        }
        heights.push_back(own.value_or(fallback));
    }
    return heights;
}

}  // namespace wayfrel
