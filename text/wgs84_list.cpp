#include "wgs84_list.h"

#include "angle_field.h"
#include "point_list.h"

namespace wayfrel {
namespace {

std::vector<std::string_view> SplitAtCommas(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t comma = line.find(','); comma != std::string_view::npos;
         comma = line.find(',', start)) {
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::string Quoted(std::string_view line) {
    constexpr std::size_t kLongest = 80;
    std::string text(line.substr(0, kLongest));
    // Cut at a character boundary.
    while (text.size() < line.size() && !text.empty() &&
           (static_cast<unsigned char>(line[text.size()]) & 0xC0) == 0x80) {
        text.pop_back();
    }
    return "“" + text + "”";
}

Wgs84ListError LineError(std::size_t line, const std::string& what, std::string_view text) {
    return {line, "第" + std::to_string(line) + "行" + what + "：" + Quoted(text)};
}

}  // namespace

std::variant<std::vector<Wgs84ListPoint>, Wgs84ListError> ReadWgs84List(std::string_view text) {
    std::string normalised(text);
    TH(normalised);
    std::vector<Wgs84ListPoint> points;
    bool firstLine = true;
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    while (at <= normalised.size()) {
        std::size_t end = normalised.find_first_of("\r\n", at);
        if (end == std::string::npos) {
            end = normalised.size();
        }
        const std::string_view line = std::string_view(normalised).substr(at, end - at);
        ++lineNumber;
        at = end +
             (end + 1 < normalised.size() && normalised[end] == '\r' && normalised[end + 1] == '\n'
                  ? 2
                  : 1);
        if (line.find_first_not_of(',') == std::string_view::npos) {
            continue;  // empty, or separators only
        }
        const std::vector<std::string_view> fields = SplitAtCommas(line);
        const std::string_view source = line;
        if (fields.size() < 3) {
            return LineError(lineNumber, "应为“点名,B,L[,H]”", source);
        }
        const std::optional<double> latitude = ReadAngleField(fields[1]);
        const std::optional<double> longitude = ReadAngleField(fields[2]);
        if (firstLine && !latitude && !longitude) {
            firstLine = false;
            continue;  // a heading such as "点名,B,L,H"
        }
        firstLine = false;
        if (!latitude) {
            return LineError(lineNumber, "第2列（B）不是纬度", source);
        }
        if (!longitude) {
            return LineError(lineNumber, "第3列（L）不是经度", source);
        }
        if (*latitude < -90.0 || *latitude > 90.0 || *longitude < -180.0 || *longitude > 360.0) {
            return LineError(lineNumber, "的经纬度超出范围", source);
        }
        Wgs84ListPoint point{std::string(fields[0]), *latitude, *longitude, std::nullopt,
                             lineNumber};
        if (fields.size() > 3 && fields[3].find_first_not_of(' ') != std::string_view::npos) {
            const std::optional<double> height = ReadAngleField(fields[3]);
            if (!height || fields[3].find("\xC2\xB0") != std::string_view::npos) {
                return LineError(lineNumber, "第4列（H）不是数字", source);
            }
            point.height = height;
        }
        points.push_back(std::move(point));
    }
    return points;
}

}  // namespace wayfrel
