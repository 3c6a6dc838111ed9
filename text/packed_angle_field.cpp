/*
 * Checks a packed ddd.mmss angle as typed. It first tests the already-read value against the
 * allowed range, then takes the first two decimals as minutes and the next two as seconds, each of
 * which must be below 60. The Chinese message it builds quotes the label and the trimmed text.
 */
#include "packed_angle_field.h"

#include "blanks.h"
#include "digits.h"

namespace wayfrel {
namespace {

// Two decimals from `from` as a whole number, a missing one counting as 0.
int TwoDecimals(std::string_view decimals, std::size_t from) {
    int value = 0;
    // A short decimal run is padded with zeros: "111.6" gives minutes 60 (6, then 0) rather than
    // 6, and a missing seconds pair gives 0.
    for (std::size_t i = from; i < from + 2; ++i) {
        value = value * 10 + (i < decimals.size() ? decimals[i] - '0' : 0);
    }
    return value;
}

std::string NumberText(double value) {
    std::string text = std::to_string(value);
    // std::to_string prints six decimals, so 180 becomes "180.000000". Trailing zeros and then a
    // bare point are cut, giving "180"; for 0 the result is "0".
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::optional<std::string> PackedAngleProblem(std::string_view label, std::string_view text,
                                              double value, double lowest, double highest) {
    text = TrimBlanks(text);
    std::string message;
    message.append(label).append(" ").append(text).append("：");
    if (!(value >= lowest && value <= highest)) {
        message.append("须在").append(NumberText(lowest)).append("～");
        message.append(NumberText(highest)).append("之间");
        return message;
    }
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view decimals = text.substr(point + 1);
    // Only the run of digits after the point counts toward minutes and seconds.
    decimals = decimals.substr(0, SkipDigits(decimals, 0));
    // A leading sign is left out of the degrees shown in the message.
    const std::size_t sign = text[0] == '+' || text[0] == '-' ? 1 : 0;
    const std::string_view degrees = text.substr(sign, point - sign);
    const int minutes = TwoDecimals(decimals, 0);
    const int seconds = TwoDecimals(decimals, 2);
    if (minutes >= 60) {
        // "111.6" gives "分须小于60（111.6 表示 111°60′）" after the label, a space, the text and the
        // colon.
        message.append("分须小于60（").append(text).append(" 表示 ").append(degrees);
        message.append("°").append(std::to_string(minutes)).append("′）");
        return message;
    }
    // "111.0575" gives minutes 5 and seconds 75, shown as 111°05′75″, because minutes below 10 are
    // padded to two digits.
    if (decimals.size() > 2 && seconds >= 60) {
        message.append("秒须小于60（").append(text).append(" 表示 ").append(degrees).append("°");
        message.append(minutes < 10 ? "0" : "").append(std::to_string(minutes)).append("′");
        message.append(std::to_string(seconds)).append("″）");
        return message;
    }
    return std::nullopt;
}

}  // namespace wayfrel
