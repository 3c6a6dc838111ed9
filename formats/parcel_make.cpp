/*
 * Writes a submission file as one string. The header comes first; only the date, the datum name,
 * the zone width and the zone number vary in it. Then each parcel gets its parcel line, followed
 * by one point line per corner for each of its rings. Fixed formats numbers with a set number of
 * decimals, and Clean keeps free text from breaking the comma-separated, line-based layout.
 */
#include "parcel_make.h"

#include <array>
#include <charconv>

#include "geodesy/parcel_area.h"

namespace wayfrel {
namespace {

std::string Fixed(double value, int decimals) {
    std::array<char, 64> buffer{};
    // std::to_chars in fixed format writes a '.' decimal point whatever the locale and rounds to
    // exactly `decimals` places.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

std::string Clean(std::string text) {
    for (char& c : text) {
        // A comma would open a new field and a CR or LF a new line. Each becomes "_", so the
        // parcel's fields keep their places.
        if (c == ',' || c == '\r' || c == '\n') {
            c = '_';
        }
    }
    return text;
}

}  // namespace

std::string MakeParcelFileText(const ParcelSystem& system, const std::vector<NewParcel>& parcels,
                               const ParcelLayout& layout) {
    const std::string end = "\r\n";
    std::string text = "[属性描述]" + end + "格式版本号=1.0" + end + "数据产生单位=" + end +
                       "数据产生日期=" + layout.date + end +
                       "坐标系=" + std::string(ParcelSystemName(system.datum)) + end +
                       "几度分带=" + std::to_string(system.zoneWidth) + end +
                       "投影类型=高斯克吕格" + end + "计量单位=米" + end +
                       "带号=" + std::to_string(system.zone) + end + "精度=0.001" + end +
                       "转换参数=,,,,,," + end + "[地块坐标]" + end;
    // With zoneInY the zone number goes in front of each easting: zone 38 adds 38000000, so y
    // 562670.0005 is written 38562670.001.
    const double prefix = layout.zoneInY ? system.zone * 1000000.0 : 0.0;
    for (const NewParcel& parcel : parcels) {
        std::size_t count = 0;
        double area = 0.0;
        for (std::size_t r = 0; r < parcel.rings.size(); ++r) {
            // The declared point count is the number of point lines written. A ring of 4 corners
            // with closing on gives 5 lines.
            count += parcel.rings[r].size() + (layout.closing ? 1 : 0);
            std::vector<PlaneCorner> corners;
            for (const NewParcelCorner& c : parcel.rings[r]) {
                corners.push_back({c.x, c.y});
            }
            // The first ring is added and every later one subtracted, so holes reduce the area.
            // The ring's index decides this, not a ring number.
            area += (r == 0 ? 1.0 : -1.0) * RingPlaneArea(corners);
        }
        text += std::to_string(count) + "," + Fixed(area / kSquareMetresPerHectare, 4) + "," +
                Clean(parcel.id) + "," + Clean(parcel.name) + ",面";
        // Five fields come before this loop (count, area, id, name and the shape) and "@" closes
        // the line. For fields = 9 the loop runs for i = 5, 6 and 7, giving 5 + 3 + 1 = 9. A
        // missing entry in `more` leaves its field empty.
        for (int i = 5; i < layout.fields - 1; ++i) {
            const auto at = static_cast<std::size_t>(i - 5);
            text += ',';
            if (at < parcel.more.size()) {
                text += Clean(parcel.more[at]);
            }
        }
        text += ",@" + end;
        for (std::size_t r = 0; r < parcel.rings.size(); ++r) {
            const auto& ring = parcel.rings[r];
            for (std::size_t i = 0; i < ring.size() + (layout.closing ? 1 : 0); ++i) {
                // When closing is on, the extra last index wraps to corner 0, repeating the first
                // corner.
                const NewParcelCorner& c = ring[i % ring.size()];
                text += Clean(c.name) + "," + std::to_string(r + 1) + "," + Fixed(c.x, 3) + "," +
                        Fixed(c.y + prefix, 3) + end;
            }
        }
    }
    return text;
}

}  // namespace wayfrel
