/*
 * Reads a point list of "name,B,L[,H]" lines into points, or stops at the first bad line with an
 * error that gives the line number and quotes the line. First it refuses a line that mixes tab or
 * semicolon separators with commas. It then scans line by line, accepting CRLF, CR or LF. Each
 * line is cut at commas into three or four fields, B and L are parsed by AngleField, and the
 * optional H must be a plain number.
 */
#include "wgs84_list.h"

#include "blanks.h"
#include "degrees_field.h"
#include "geodesy/arithmetic_error.h"
#include "plain_number.h"
#include "point_list.h"
#include "quote.h"

namespace wayfrel {
namespace {

// n commas give n+1 fields, and empty fields are kept: "a,,b" gives three fields, and "a,b," ends
// with an empty one. The views point into `line`, so they live only as long as it does.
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

// The message is "第N行", then `what`, then "：", then the quoted line text.
Wgs84ListError LineError(std::size_t line, const std::string& what, std::string_view text) {
    return {line, "第" + std::to_string(line) + "行" + what + "：" + Quote(text)};
}

// A coordinate field: a whole number of the point-list grammar, or degrees,
// minutes and seconds.
std::optional<double> AngleField(std::string_view field) {
    // A plain number is tried first. An overflow (ArithmeticError) rejects the field outright,
    // without trying the degrees form. Anything else that is not a plain number goes to
    // ReadDegreesField.
    field = TrimBlanks(field);
    try {
        if (const std::optional<double> number = PlainNumber(field)) {
            return number;
        }
    } catch (const ArithmeticError&) {
        return std::nullopt;  // too large for a double: no angle either
    }
    return ReadDegreesField(field);
}

}  // namespace

std::variant<std::vector<Wgs84ListPoint>, Wgs84ListError> ReadWgs84List(std::string_view text) {
    // A nonzero result is the 1-based number of the offending line. The loop below skips past one
    // line break per earlier line (CRLF counts as one) to find where that line starts, so it can
    // be quoted.
    if (const std::size_t mixed = MixedSeparatorLine(text); mixed > 0) {
        std::size_t begin = 0;
        for (std::size_t line = 1; line < mixed; ++line) {
            begin = text.find_first_of("\r\n", begin);
            begin += text.substr(begin, 2) == "\r\n" ? 2 : 1;
        }
        return LineError(mixed, "用制表符或分号分隔，字段中却又有逗号（小数点请用“.”，同一行只用一种分隔符）",
                         text.substr(begin, text.find_first_of("\r\n", begin) - begin));
    }
    std::string normalised(text);
    TH(normalised, ListKind::Degrees);
    std::vector<Wgs84ListPoint> points;
    bool firstLine = true;
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    // `<=` lets a last line without a terminator be read. When the text ends in a line break, `at`
    // reaches size(), an empty line is read and skipped, and `at` then passes size(), which ends
    // the loop.
    while (at <= normalised.size()) {
        std::size_t end = normalised.find_first_of("\r\n", at);
        if (end == std::string::npos) {
            end = normalised.size();
        }
        const std::string_view line = std::string_view(normalised).substr(at, end - at);
        ++lineNumber;
        // A CR directly followed by LF is one break; a lone CR or LF is one break too.
        at = end +
             (end + 1 < normalised.size() && normalised[end] == '\r' && normalised[end + 1] == '\n'
                  ? 2
                  : 1);
        // These skipped lines do not touch `firstLine`, so the heading test below applies to the
        // first line that holds any field.
        if (line.find_first_not_of(',') == std::string_view::npos) {
            continue;  // empty, or separators only
        }
        const std::vector<std::string_view> fields = SplitAtCommas(line);
        const std::string_view source = line;
        // Only commas are used to split, so the field count decides the line's shape. Fewer than
        // three fields lack L; more than four most often come from blank-separated "d m s" angles,
        // which the longer message explains.
        if (fields.size() < 3) {
            return LineError(lineNumber, "应为“点名,B,L[,H]”", source);
        }
        if (fields.size() > 4) {
            return LineError(lineNumber,
                             "有" + std::to_string(fields.size()) +
                                 "个字段，应为“点名,B,L[,H]”；度分秒请写作d°m′s″或d:m:s"
                                 "（用空格分开的“d m s”会被读成几个字段）",
                             source);
        }
        const std::optional<double> latitude = AngleField(fields[1]);
        const std::optional<double> longitude = AngleField(fields[2]);
        // A heading is recognised only on the first non-blank line, and only when neither B nor L
        // reads as an angle and neither holds a digit. So "A,x,110" fails as a bad B, while
        // "点名,B,L,H" is skipped.
        if (firstLine && !latitude && !longitude && !HoldsDigit(fields[1]) &&
            !HoldsDigit(fields[2])) {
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
        // The bounds are inclusive. Longitudes from 180 to 360 are accepted as written, not
        // wrapped.
        if (*latitude < -90.0 || *latitude > 90.0 || *longitude < -180.0 || *longitude > 360.0) {
            return LineError(lineNumber, "的经纬度超出范围", source);
        }
        // The name is kept exactly as written (not trimmed). `line` counts every line, including
        // skipped blanks and the heading.
        Wgs84ListPoint point{std::string(fields[0]), *latitude, *longitude, std::nullopt,
                             lineNumber};
        // An H made only of spaces, or left empty by a trailing separator, leaves the height
        // unset. Otherwise H must pass both AngleField and PlainNumber, so a d°m′s″ height or "1m"
        // is refused.
        if (fields.size() > 3 && fields[3].find_first_not_of(' ') != std::string_view::npos) {
            const std::optional<double> height = AngleField(fields[3]);
            bool plain = false;
            try {
                plain = PlainNumber(TrimBlanks(fields[3])).has_value();
            } catch (const ArithmeticError&) {
            }
            if (!height || !plain) {
                return LineError(lineNumber, "第4列（H）不是数字", source);
            }
            point.height = height;
        }
        points.push_back(std::move(point));
    }
    return points;
}

}  // namespace wayfrel
