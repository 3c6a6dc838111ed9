/*
 * Turns the eleven typed fields into a datum shift DX, DY, DZ and into the messages the window
 * shows. Compute drives it. Every field must first pass FieldPasses, then each must pass
 * FieldRangeProblem in index order, and the first failure stops with that field's message. Only
 * then does ReadShiftInputs read the values, taking the easting and meridian from a zone number in
 * Y if there is one, and the solver fills the shift, which FormatResult writes with three
 * decimals. An ArithmeticError after the checks gives a kFailed outcome, whose message
 * ComputationFailedMessage builds by running the conversion steps one at a time to name the fields
 * at fault.
 */
#include "calculator_core.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <system_error>

#include "geodesy/arithmetic_error.h"
#include "geodesy/cartesian.h"
#include "geodesy/gauss_inverse.h"
#include "geodesy/three_parameter_shift.h"
#include "geodesy/zone.h"
#include "text/blanks.h"
#include "text/leading_number.h"
#include "text/packed_angle_field.h"

#include "text/digits.h"

namespace wayfrel::calculator {
namespace {

// Rounds half away from zero and writes the whole number with at least
// `width` digits, zero-padded after any sign. Values of any size are written
// in full: a double that holds an integer prints exactly in fixed notation.
std::string WholeNumberText(double value, std::size_t width) {
    // std::round goes half away from zero, so minutes "4.5" become "05" and -4.5 would become -5.
    double rounded = std::round(value);
    if (!std::isfinite(rounded)) {
        throw ArithmeticError("overflow");
    }
    if (rounded == 0.0) {
        rounded = 0.0;  // no "-00" for a small negative value
    }
    // The largest finite double has 309 digits in fixed notation, so this buffer holds any whole
    // value.
    char buffer[400];
    // The magnitude is written and padded first, and the sign goes in front, so -5 with width 2
    // gives "-05", not "0-5".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(rounded),
                                         std::chars_format::fixed, 0);
    if (ec != std::errc()) {
        throw ArithmeticError("overflow");
    }
    std::string digits(buffer, end);
    // Pads on the left to the width, e.g. seconds 7.5 × 100000 = 750000 with width 7 gives
    // "0750000".
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return rounded < 0 ? "-" + digits : digits;
}

}  // namespace

// Built on the first call; the returned reference stays valid for the rest of the program.
const Fields& DesignDefaults() {
    static const Fields defaults = {"3500532", "437330", "2600",   "31",   "00", "30.774",
                                    "110",     "20",     "23.752", "2600", "111"};
    return defaults;
}

std::string_view FieldMessage(std::size_t index) {
    static constexpr std::string_view kMessages[kFieldCount] = {
        "请输入有效 X 数据",          "请输入有效 Y 数据",      "请输入有效 H（X、Y行）数据",
        "请输入有效 B（度）数据",     "请输入有效 B（分）数据", "请输入有效 B（秒）数据",
        "请输入有效 L（度）数据",     "请输入有效 L（分）数据", "请输入有效 L（秒）数据",
        "请输入有效 H（B、L行）数据", "请输入有效 Lo 数据",
    };
    // An index past the last field gives an empty view, as the tests expect for index 11.
    return index < kFieldCount ? kMessages[index] : std::string_view();
}

std::string_view FieldLabel(std::size_t index) {
    // The captions beside the fields; the two H fields by their row.
    static constexpr std::string_view kLabels[kFieldCount] = {
        "X",       "Y",       "H（X、Y行）", "B（度）",     "B（分）", "B（秒）",
        "L（度）", "L（分）", "L（秒）",     "H（B、L行）", "Lo"};
    return index < kFieldCount ? kLabels[index] : std::string_view();
}

std::optional<std::string> FieldRangeProblem(std::size_t index, std::string_view text,
                                             double value) {
    // Every message starts with the caption and the text as typed, trimmed, e.g. X typed as "1"
    // gives "X 1：须在100000～6700000米之间…".
    const std::string head =
        std::string(FieldLabel(index)) + " " + std::string(TrimBlanks(text)) + "：";
    // A closed interval test; a NaN fails both comparisons and so is reported as out of range.
    const auto outside = [&](double low, double high, const char* range) {
        return value >= low && value <= high ? std::nullopt
                                             : std::optional<std::string>(head + range);
    };
    switch (index) {
        case 0:
            return outside(100000.0, 6700000.0, "须在100000～6700000米之间（约北纬1°～60°）");
        case 1: {
            // Y may carry a zone number in front of the easting. The tests show "99437330"
            // rejected for its zone and "37950000" accepted as a zone but with an easting outside
            // the range.
            const ZoneReading zone = ReadZoneNumber(value);
            if (zone.status == ZoneReading::Status::kNotAZone) {
                return head + "带号" + WholeNumberText(zone.zone, 1) +
                       "不是3°带或6°带带号（13～23为6°带，24～45为3°带）";
            }
            // Written negated so that a NaN easting is also reported.
            if (!(zone.easting >= 100000.0 && zone.easting <= 900000.0)) {
                return head + "去掉带号后的东坐标须在100000～900000米之间";
            }
            return std::nullopt;
        }
        case 2:
        case 9:
            return outside(-1000.0, 10000.0, "高程须在-1000～10000米之间");
        case 3:
            return outside(0.0, 90.0, "须在0～90之间");
        case 6:
            return outside(0.0, 180.0, "须在0～180之间");
        case 4:
        case 7:
            // Minutes and seconds use a half-open range: 60 itself is refused.
            return value >= 0.0 && value < 60.0
                       ? std::nullopt
                       : std::optional<std::string>(head + "分须在0～60之间（小于60）");
        case 5:
        case 8:
            return value >= 0.0 && value < 60.0
                       ? std::nullopt
                       : std::optional<std::string>(head + "秒须在0～60之间（小于60）");
        case 10:
            // Lo is checked as a packed angle ddd.mmss rather than as plain degrees, so "111.6" is
            // refused for its minutes.
            return PackedAngleProblem("Lo", text, value);
        default:
            return std::nullopt;
    }
}

namespace {

// "X 3500532", "B 31°37′30.774″": a field, or an angle's three, as typed.
std::string Named(const Fields& fields, std::size_t index) {
    // Trims each field, so the message shows the value without the blanks around it.
    const auto typed = [&](std::size_t i) { return std::string(TrimBlanks(fields[i])); };
    switch (index) {
        case 3:
        case 6:
            // B and L take the degrees field and the two after it, e.g. fields 3–5 holding 31, 37,
            // 30.774 give "B 31°37′30.774″".
            return std::string(index == 3 ? "B " : "L ") + typed(index) + "°" + typed(index + 1) +
                   "′" + typed(index + 2) + "″";
        default:
            return std::string(FieldLabel(index)) + " " + typed(index);
    }
}

std::string Joined(const Fields& fields, std::initializer_list<std::size_t> indices) {
    std::string text;
    for (const std::size_t i : indices) {
        // "、" goes only between names, never before the first.
        text += (text.empty() ? "" : "、") + Named(fields, i);
    }
    return text;
}

}  // namespace

std::string ComputationFailedMessage(const Fields& fields, std::string_view datumCode) {
    const std::string head = "计算失败：";
    try {
        // The steps below repeat the solution's conversions one by one; their results are thrown
        // away, and only whether each step throws matters.
        const ShiftInputs in = ReadShiftInputs(fields, datumCode);
        // When Y carries a zone, the meridian comes from Y, so Lo is left out of the names for the
        // first step.
        const bool zoned =
            ReadZoneNumber(LeadingNumber(fields[1])).status == ZoneReading::Status::kZone;
        Coord3 plane;
        try {
            plane = GaussInverse(in.x, in.y, in.L0, in.datumCode);
        } catch (const ArithmeticError&) {
            return head + (zoned ? Joined(fields, {0, 1}) : Joined(fields, {0, 1, 10})) +
                   "：平面坐标换算不出经纬度（点离中央子午线太远，或" +
                   (zoned ? "Y的带号不对）" : "Lo不对）");
        }
        try {
            // The plane point's latitude and longitude from GaussInverse, combined with the local
            // height H.
            GeodeticToCartesian(plane.C1, plane.C2, in.H, in.datumCode);
        } catch (const ArithmeticError&) {
            return head + Joined(fields, {0, 1, 2}) + "：这一点换算不出空间直角坐标";
        }
        try {
            GeodeticToCartesian(in.B84, in.L84, in.H84, "84");
        } catch (const ArithmeticError&) {
            return head + Joined(fields, {3, 6, 9}) + "：WGS-84经纬度换算不出空间直角坐标";
        }
    } catch (const ArithmeticError&) {
        // Fields that cannot even be read together: named all below.
    }
    // Reached when the fields cannot be read, or when every step succeeds alone and the failure
    // comes only from the solution as a whole.
    return head + Joined(fields, {0, 1, 2, 3, 6, 9, 10}) + "：这些数据合在一起无法计算";
}

std::string SuspectShiftWarning(double length) {
    // The length is rounded for display, e.g. 1234.6 shows as "1235".
    return "警告：求得的平移量长达" + WholeNumberText(length, 1) +
           "米，不像是真实的基准差。可能原因：B/L 按 ddd.mmss 紧凑格式写成后被当作十进制度、"
           "Y 的带号或 Lo 不对、选错了坐标系（54/80/2000）";
}

bool FieldPasses(std::string_view text) {
    text = TrimBlanks(text);
    std::size_t i = 0;
    // Reading past the end gives '\0', which is neither a sign, a digit, a point nor an exponent
    // letter, so no step needs its own bounds check.
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    if (at(i) == '+' || at(i) == '-') {
        ++i;
    }
    // Digits on either side of the point count, so "5." and ".5" pass and a lone "." fails.
    bool anyDigit = false;
    while (IsDigit(at(i))) {
        anyDigit = true;
        ++i;
    }
    if (at(i) == '.') {
        ++i;
        while (IsDigit(at(i))) {
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit) {
        return false;
    }
    const char letter = at(i);
    // Accepts D as an exponent letter as well as E.
    if (letter == 'e' || letter == 'E' || letter == 'd' || letter == 'D') {
        ++i;
        if (at(i) == '+' || at(i) == '-') {
            ++i;
        }
        // An exponent needs at least one digit, so "1e" and "1e+" fail.
        if (!IsDigit(at(i))) {
            return false;
        }
        while (IsDigit(at(i))) {
            ++i;
        }
    }
    // Anything left over fails the whole text, e.g. "1 2", "31abc" or "1,5".
    return i == text.size();
}

std::string AssembleAngleText(std::string_view degrees, std::string_view minutes,
                              std::string_view seconds) {
    // The minutes field holds one number, so its leading number is all of it.
    const double scaledSeconds = LeadingNumber(seconds) * 100000.0;
    // Seconds of 1e308 reach infinity once multiplied by 100000.
    if (!std::isfinite(scaledSeconds)) {
        throw ArithmeticError("overflow");
    }
    // The degrees are kept exactly as typed, blanks included. For example, "31", "5", "7.5" give
    // "31" + "." + "05" + "0750000" = "31.050750000".
    std::string text(degrees);
    text += '.';
    text += WholeNumberText(LeadingNumber(minutes), 2);
    text += WholeNumberText(scaledSeconds, 7);
    return text;
}

double AssembleAngle(std::string_view degrees, std::string_view minutes, std::string_view seconds) {
    // The number is read only up to what it can parse, so degrees typed as "31.5" give
    // "31.5.003077400", which reads as 31.5.
    return LeadingNumber(AssembleAngleText(degrees, minutes, seconds));
}

std::string FormatResult(double value) {
    if (!std::isfinite(value)) {
        throw ArithmeticError("invalid result");
    }
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    if (ec != std::errc()) {
        throw ArithmeticError("overflow");
    }
    std::string text(buffer, end);
    // With exactly three decimals, the only negative text that rounds to zero is "-0.000", e.g.
    // from -0.0004.
    if (text == "-0.000") {
        text.erase(0, 1);
    }
    return text;
}

ShiftInputs ReadShiftInputs(const Fields& fields, std::string_view datumCode) {
    ShiftInputs in;
    in.x = LeadingNumber(fields[0]);
    in.y = LeadingNumber(fields[1]);
    // A zone number in front of Y names the meridian, as in the point lists.
    const ZoneReading zone = ReadZoneNumber(in.y);
    in.H = LeadingNumber(fields[2]);
    in.B84 = AssembleAngle(fields[3], fields[4], fields[5]);
    in.L84 = AssembleAngle(fields[6], fields[7], fields[8]);
    in.H84 = LeadingNumber(fields[9]);
    in.L0 = LeadingNumber(fields[10]);
    if (zone.status == ZoneReading::Status::kZone) {
        in.y = zone.easting;
        in.L0 = zone.meridian;
    }
    in.datumCode = std::string(datumCode);
    return in;
}

ComputeOutcome Compute(const Fields& fields, std::string_view datumCode,
                       const ShiftSolver& solver) {
    // Starts as kFailed, which is overwritten on every return path.
    ComputeOutcome outcome;
    // Every field's syntax is checked before any range check, so "abc" in Lo is reported ahead of
    // an out-of-range X.
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (!FieldPasses(fields[i])) {
            outcome.kind = ComputeOutcome::Kind::kBadField;
            outcome.badField = i;
            outcome.message = FieldMessage(i);
            return outcome;
        }
    }
    try {
        for (std::size_t i = 0; i < kFieldCount; ++i) {
            double value = 0;
            try {
                value = LeadingNumber(fields[i]);
            } catch (const ArithmeticError&) {
                // Too large for a double: outside every field's range, and
                // the message names the field.
                value = std::numeric_limits<double>::max();
            }
            if (auto problem = FieldRangeProblem(i, fields[i], value)) {
                outcome.kind = ComputeOutcome::Kind::kBadField;
                outcome.badField = i;
                outcome.message = std::move(*problem);
                return outcome;
            }
        }
        // All values now fit their ranges, but reading can still throw, and that is caught below.
        const ShiftInputs in = ReadShiftInputs(fields, datumCode);
        double DX = 0, DY = 0, DZ = 0;
        // An empty std::function tests false, so the default argument selects
        // SolveShiftParameters.
        if (solver) {
            solver(in.x, in.y, in.B84, in.L84, in.L0, in.H, in.H84, DX, DY, DZ, in.datumCode);
        } else {
            SolveShiftParameters(in.x, in.y, in.B84, in.L84, in.L0, in.H, in.H84, DX, DY, DZ,
                                 in.datumCode);
        }
        // FormatResult throws on a non-finite shift; the array is assigned only after all three
        // texts are built.
        outcome.results = {FormatResult(DX), FormatResult(DY), FormatResult(DZ)};
        // For example, DX 600, DY 800, DZ 0 give a length of exactly 1000, which is not above
        // kSuspectShift, so no warning is given.
        if (const double length = std::sqrt(DX * DX + DY * DY + DZ * DZ); length > kSuspectShift) {
            outcome.warning = SuspectShiftWarning(length);
        }
        outcome.kind = ComputeOutcome::Kind::kComputed;
    } catch (const ArithmeticError&) {
        outcome.kind = ComputeOutcome::Kind::kFailed;
        outcome.message = ComputationFailedMessage(fields, datumCode);
    }
    return outcome;
}

}  // namespace wayfrel::calculator
