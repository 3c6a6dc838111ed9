/*
 * Reads point lists whose lines the common-point splitter has already broken into fields, turning
 * each line's coordinate fields into a SystemPoint. ReadSystemSide parses one X,Y[,H] or B,L[,H]
 * group, with range checks for angles. ReadSystemPointList picks that group from each line,
 * handling the CASS column order, and stops at the first failing line with its line number and
 * name.
 */
#include "system_point_list.h"

#include <optional>

#include "common_point_list.h"
#include "degrees_field.h"
#include "number_field.h"
#include "quote.h"

namespace wayfrel {
namespace {

// Plain numbers are always tried first; degree forms are tried only when angle is set.
std::optional<double> Coordinate(const std::string& text, bool angle) {
    if (const auto number = ReadNumberField(text)) {
        return number;
    }
    return angle ? ReadDegreesField(text) : std::nullopt;
}

// Field `index`'s value, or the reason it is none.
std::variant<double, std::string> Field(std::span<const std::string> fields, std::size_t index,
                                        const char* label, bool angle) {
    // An absent or empty field is reported as missing, separately from text that does not read as
    // a number.
    if (index >= fields.size() || fields[index].empty()) {
        std::string reason = "缺少";
        reason += label;
        return reason;
    }
    const std::optional<double> v = Coordinate(fields[index], angle);
    if (!v) {
        std::string reason = label;
        reason += Quote(fields[index]);
        reason += "不是数字";
        return reason;
    }
    return *v;
}

}  // namespace

std::variant<SystemPoint, std::string> ReadSystemSide(std::span<const std::string> fields,
                                                      bool geographic) {
    const char* labels[] = {geographic ? "B" : "X", geographic ? "L" : "Y", "H"};
    double values[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < 3; ++i) {
        // H is optional: a short list or an empty third field ends the loop and leaves the height
        // at 0.
        if (i == 2 && (fields.size() < 3 || fields[2].empty())) {
            break;
        }
        auto v = Field(fields, i, labels[i], geographic && i < 2);
        if (auto* reason = std::get_if<std::string>(&v)) {
            return *reason;
        }
        values[i] = std::get<double>(v);
    }
    // The negated comparison also rejects NaN. L accepts up to 360, so longitudes given in 0…360
    // pass.
    if (geographic && !(values[0] >= -90.0 && values[0] <= 90.0)) {
        std::string reason = "B";
        reason += Quote(fields[0]);
        reason += "超出 -90～90";
        return reason;
    }
    if (geographic && !(values[1] >= -180.0 && values[1] <= 360.0)) {
        std::string reason = "L";
        reason += Quote(fields[1]);
        reason += "超出 -180～360";
        return reason;
    }
    return SystemPoint{values[0], values[1], values[2]};
}

std::variant<std::vector<SystemListPoint>, SystemListError> ReadSystemPointList(
    std::string_view text, bool geographic) {
    std::vector<SystemListPoint> points;
    for (const CommonPointLine& line : CommonPointLines(text)) {
        std::vector<std::string> fields = line.fields;
        // CASS form is recognised only in plane lists with at least four fields and an empty
        // second field. For example, K1,,437330,3500532 is reordered to X 3500532, Y 437330.
        const bool cass = !geographic && fields.size() >= 4 && fields[1].empty();
        std::span<const std::string> side(fields);
        std::vector<std::string> reordered;
        if (cass) {  // name,,Y,X[,H]: east before north
            reordered = {fields[3], fields[2]};
            if (fields.size() > 4) {
                reordered.push_back(fields[4]);
            }
            side = reordered;
        } else {
            // Otherwise the name field is dropped; the min keeps an empty field list from taking a
            // subspan past its end.
            side = side.subspan(std::min<std::size_t>(1, side.size()));
        }
        auto read = ReadSystemSide(side, geographic);
        // When a plane reading fails and both coordinates read as d°m′s″ but not as numbers, the
        // generic reason is replaced by one saying they look like latitude and longitude.
        if (!geographic && std::holds_alternative<std::string>(read) && side.size() >= 2 &&
            !ReadNumberField(side[0]) && !ReadNumberField(side[1]) && ReadDegreesField(side[0]) &&
            ReadDegreesField(side[1])) {
            // Both coordinates in d°m′s″: latitude and longitude, said as
            // convert says it.
            read = std::string("坐标像是WGS-84经纬度（度分秒），而坐标系是平面坐标：") +
                   Quote(side[0]) + "，" + Quote(side[1]);
        }
        if (const auto* reason = std::get_if<std::string>(&read)) {
            // A heading was left out by CommonPointLines (the one heading
            // rule); every other line that does not read is named.
            std::string message = "第";
            message += std::to_string(line.line);
            message += "行";
            message += Quote(fields.empty() ? "" : fields[0]);
            message += "：";
            message += *reason;
            return SystemListError{line.line, message};
        }
        // hasHeight and name are taken before fields is moved into the point, since side may view
        // the storage of fields.
        const bool hasHeight = side.size() >= 3 && !side[2].empty();
        std::string name = fields.empty() ? std::string() : fields[0];
        points.push_back({std::move(name), std::get<SystemPoint>(read), line.line, hasHeight,
                          std::move(fields)});
    }
    if (points.empty()) {
        return SystemListError{0, "没有可转换的点"};
    }
    return points;
}

}  // namespace wayfrel
