#include "run/parameter_check.h"

#include "geodesy/coordinate_system.h"
#include "text/number_field.h"
#include "text/quote.h"

namespace wayfrel {
namespace {

struct Range {
    std::string_view label;
    FieldRange range;
    const char* unit;
};

// H of a run, m: heights as the calculator takes them.
constexpr FieldRange kMeanHeightRange{-1000.0, 10000.0};

// The one table of the settings' ranges.
constexpr Range kRanges[] = {
    {"Lo", kCentralMeridianRange, "度"}, {"dx", kTranslationRange, "米"},
    {"dy", kTranslationRange, "米"},     {"dz", kTranslationRange, "米"},
    {"H", kMeanHeightRange, "米"},       {"rx", kRotationRange, "秒"},
    {"ry", kRotationRange, "秒"},        {"rz", kRotationRange, "秒"},
    {"ppm", kScaleChangeRange, "ppm"},
};

// "参数H超出范围：“1e30”，应在-1000～10000米之间".
std::string RangeMessage(std::string_view label, const std::string& text, const Range& range) {
    return "参数" + std::string(label) + "超出范围：" + Quote(text) + "，应在" +
           std::to_string(static_cast<long long>(range.range.lowest)) + "～" +
           std::to_string(static_cast<long long>(range.range.highest)) + range.unit + "之间";
}

// Why `text` (no number to ReadNumberField) is refused, in the user's words: a
// decimal comma, or a number too large or written with an exponent that lies
// outside the range; empty when it is plainly no number.
std::string NotANumberDetail(std::string_view label, const std::string& text, const Range& range) {
    std::string plain = PlainNumberText(text);
    const std::string head = "参数" + std::string(label);
    for (std::string_view comma : {std::string_view(","), std::string_view("\xEF\xBC\x8C")}) {
        if (const std::size_t at = plain.find(comma); at != std::string::npos) {
            std::string pointed;
            pointed.append(plain, 0, at).push_back('.');
            pointed.append(plain, at + comma.size());
            if (ReadNumberField(pointed)) {
                return head + "不是数字：" + Quote(text) + "，请用小数点";
            }
        }
    }
    if (const std::optional<double> wide = ReadWideNumber(plain);
        wide && !InRange(*wide, range.range)) {
        return RangeMessage(label, text, range);
    }
    return {};
}

}  // namespace

ParameterReading ReadParameter(std::string_view label, const std::string& text) {
    const Range* range = &kRanges[0];
    for (const Range& r : kRanges) {
        if (r.label == label) {
            range = &r;
        }
    }
    const std::optional<double> value = ReadNumberField(PlainNumberText(text));
    if (!value) {
        return {std::nullopt, NotANumberDetail(label, text, *range)};
    }
    if (label != "Lo" && !InRange(*value, range->range)) {
        return {std::nullopt, RangeMessage(label, text, *range)};
    }
    return {value, {}};
}

std::string ParameterMessage(std::string_view label, const std::string& text,
                             const ParameterReading& reading) {
    if (!reading.detail.empty()) {
        return reading.detail;
    }
    return "参数" + std::string(label) + "不是数字：" + Quote(text);
}

}  // namespace wayfrel
