#include "run/plane_check.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "geodesy/arithmetic_error.h"
#include "geodesy/zone.h"
#include "text/plain_number.h"
#include "text/point_list.h"
#include "text/quote.h"

namespace wayfrel {
namespace {

constexpr double kMinEasting = 100'000.0;
constexpr double kMaxEasting = 900'000.0;
// About 1°N to 60°N: where the plane datums are used and the Gauss-Krüger
// series keep their accuracy (at X = 9,000 km they are 221 m off).
constexpr double kMinNorthing = 100'000.0;
constexpr double kMaxNorthing = 6'700'000.0;

std::string Number(double value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

bool EastingInRange(double easting) {
    return easting >= kMinEasting && easting <= kMaxEasting;
}

bool NorthingInRange(double x) {
    return x >= kMinNorthing && x <= kMaxNorthing;
}

// Whether v would be a good Y: an easting, with or without a known zone.
bool GoodEasting(double v) {
    const ZoneReading reading = ReadZoneNumber(v);
    return reading.status != ZoneReading::Status::kNotAZone && EastingInRange(reading.easting);
}

bool Plausible(double x, double y) {
    const ZoneReading split = ReadZoneNumber(y);
    return split.status != ZoneReading::Status::kNotAZone && EastingInRange(split.easting) &&
           NorthingInRange(x);
}

// The fields of a cleaned line, a quoted name ("P,2") one of them.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t comma = NameEnd(line); comma != std::string_view::npos;
         comma = line.find(',', start)) {
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// "G 1,3500532,437330": a blank in the name made it two fields, so the point's
// X and Y stand one field later.
bool NameHeldABlank(std::string_view line) {
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < 4) {
        return false;
    }
    try {
        const std::optional<double> x = PlainNumber(fields[2]);
        const std::optional<double> y = PlainNumber(fields[3]);
        return x && y && Plausible(*x, *y);
    } catch (const ArithmeticError&) {
        return false;
    }
}

// "P1,1,37437330,3500532,2600": name, code, Y, X, H of a CASS file.
bool LooksLikeCass(std::string_view line) {
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < 4 || fields.size() > 5) {
        return false;
    }
    try {
        const std::optional<double> y = PlainNumber(fields[2]);
        const std::optional<double> x = PlainNumber(fields[3]);
        return x && y && Plausible(*x, *y);
    } catch (const ArithmeticError&) {
        return false;
    }
}

}  // namespace

// How the list readers of convert and the main window take a CASS file.
constexpr std::string_view kConvertCassAdvice =
    "请用 --input-format cass 或在打开时选“CASS坐标文件 (*.dat)”";

std::optional<PlaneInput> PlausiblePlanePoint(double x, double y) {
    const ZoneReading split = ReadZoneNumber(y);
    if (split.status != ZoneReading::Status::kNotAZone && EastingInRange(split.easting) &&
        NorthingInRange(x)) {
        const bool zoned = split.status == ZoneReading::Status::kZone;
        return PlaneInput{split.easting, zoned, zoned ? static_cast<int>(split.meridian) : 0};
    }
    return std::nullopt;
}

std::variant<PlaneInput, std::string> CheckPlanePoint(double x, double y, std::string_view line,
                                                      std::size_t fieldCount) {
    if (const std::optional<PlaneInput> plane = PlausiblePlanePoint(x, y)) {
        return *plane;
    }
    return ImplausiblePlaneReason(x, y, line, fieldCount);
}

std::string ImplausiblePlaneReason(double x, double y, std::string_view line,
                                   std::size_t fieldCount) {
    const ZoneReading split = ReadZoneNumber(y);
    const bool zoneOk = split.status != ZoneReading::Status::kNotAZone;
    const std::string quoted = "：" + Quote(line);
    if (GoodEasting(x) && NorthingInRange(y)) {
        return "X与Y可能颠倒了（X是北坐标，Y是东坐标）" + quoted;
    }
    if (NameHeldABlank(line)) {
        const std::vector<std::string_view> fields = Fields(line);
        return "的点名像是含有空格：空格也是分隔符，“" + std::string(fields[0]) + " " +
               std::string(fields[1]) + "”被读成了点名“" + std::string(fields[0]) + "”和X值“" +
               std::string(fields[1]) + "”；点名中请不要用空格" + quoted;
    }
    if (LooksLikeCass(line)) {
        return "像是CASS坐标文件的行（点名,编码,Y,X,H），" + std::string(kConvertCassAdvice) +
               quoted;
    }
    if (!zoneOk) {
        return "Y值的带号" + Number(split.zone) +
               "不是3°带或6°带带号（13～23为6°带，24～45为3°带）" + quoted;
    }
    if (std::fabs(x) <= 90.0 && std::fabs(y) <= 360.0) {
        return "的坐标像是WGS-84经纬度，而选择的是54或80平面坐标" + quoted;
    }
    // More than three fields after a bad number: perhaps a decimal comma split it.
    const std::string hint = fieldCount > 3 ? "（小数点请用“.”，逗号是分隔符）" : "";
    if (!EastingInRange(split.easting)) {
        return "东坐标" + Number(split.easting) + "米不在100000～900000米之间，超出投影带" + hint +
               quoted;
    }
    return "X值" + Number(x) +
           "米不在100000～6700000米之间（约北纬1°～60°，平面坐标系使用的范围）" + hint + quoted;
}

std::optional<std::string> CheckSystemPlanePoint(const CoordinateSystem& system, double x, double y,
                                                 std::span<const std::string> fields) {
    if (!system.projection || system.projection->falseEasting != 500000.0 ||
        system.projection->falseNorthing != 0.0) {
        return std::nullopt;
    }
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += i == 0 ? "" : ",";
        line += fields[i];
    }
    auto checked = CheckPlanePoint(x, y, line, fields.size());
    if (auto* reason = std::get_if<std::string>(&checked)) {
        // A system's list takes CASS with an empty code, not by a layout.
        if (const auto at = reason->find(kConvertCassAdvice); at != std::string::npos) {
            reason->replace(at, kConvertCassAdvice.size(), "请把编码一列留空（点名,,Y,X,H）");
        }
        return std::move(*reason);
    }
    return std::nullopt;
}

}  // namespace wayfrel
