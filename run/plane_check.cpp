#include "run/plane_check.h"

#include <charconv>
#include <cmath>

#include "geodesy/zone.h"
#include "text/quote.h"

namespace wayfrel {
namespace {

constexpr double kMinEasting = 100'000.0;
constexpr double kMaxEasting = 900'000.0;
constexpr double kMaxNorthing = 10'000'000.0;

std::string Number(double value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

bool EastingInRange(double easting) {
    return easting >= kMinEasting && easting <= kMaxEasting;
}

bool NorthingInRange(double x) {
    return x >= 0.0 && x <= kMaxNorthing;
}

// Whether v would be a good Y: an easting, with or without a known zone.
bool GoodEasting(double v) {
    const ZoneReading reading = ReadZoneNumber(v);
    return reading.status != ZoneReading::Status::kNotAZone && EastingInRange(reading.easting);
}

}  // namespace

std::variant<PlaneInput, std::string> CheckPlanePoint(double x, double y, std::string_view line,
                                                      std::size_t fieldCount) {
    const ZoneReading split = ReadZoneNumber(y);
    const bool zoneOk = split.status != ZoneReading::Status::kNotAZone;
    if (zoneOk && EastingInRange(split.easting) && NorthingInRange(x)) {
        const bool zoned = split.status == ZoneReading::Status::kZone;
        return PlaneInput{split.easting, zoned, zoned ? static_cast<int>(split.meridian) : 0};
    }
    const std::string quoted = "：" + Quote(line);
    if (GoodEasting(x) && NorthingInRange(y)) {
        return "X与Y可能颠倒了（X是北坐标，Y是东坐标）" + quoted;
    }
    if (!zoneOk) {
        return "Y值的带号" + Number(split.zone) + "不是3°带或6°带带号";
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
    return "X值" + Number(x) + "米不在0～10000000米之间" + hint + quoted;
}

}  // namespace wayfrel
