/*
 * Reads a common-point list, one point a line, into rows of name, plane X and Y, height H and
 * WGS-84 B, L and H84. CommonPointLines cuts the text into numbered lines, drops blank lines and a
 * leading heading, and splits each line with SplitCommonPointLine. ReadCommonPointFields then
 * checks the seven fields, taking a zone number from Y and reading B and L as decimal degrees or
 * d°m′s″. ReadCommonPointList stops at the first bad line with a message naming it, and
 * ToCommonPoint adds the datum and central meridian to a row.
 */
#include "common_point_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "blanks.h"
#include "digits.h"
#include "geodesy/zone.h"
#include "leading_number.h"
#include "number_field.h"
#include "point_headings.h"
#include "quote.h"
#include "quoted_name.h"

namespace wayfrel {
namespace {

// Indexed by field position, to name the field that failed to read.
constexpr std::array<std::string_view, 7> kFieldNames = {"点名", "X", "Y", "H", "B", "L", "H84"};

// The separators that always end a field, longest first where they share bytes.
constexpr std::array<std::string_view, 8> kSeparators = {"，", "、", "；", "：",
                                                         ",",  "\t", ";",  ":"};
constexpr std::string_view kIdeographicSpace = "\u3000";

// Returns the byte length of the separator starting at at, or 0, so that multi-byte separators are
// skipped whole.
std::size_t SeparatorAt(std::string_view line, std::size_t at) {
    for (const std::string_view separator : kSeparators) {
        if (line.substr(at, separator.size()) == separator) {
            return separator.size();
        }
    }
    return 0;
}

// Only the ASCII space and the ideographic space count as blanks; a tab is a separator. at must
// lie inside line.
std::size_t BlankAt(std::string_view line, std::size_t at) {
    if (line[at] == ' ') {
        return 1;
    }
    return line.substr(at, kIdeographicSpace.size()) == kIdeographicSpace ? kIdeographicSpace.size()
                                                                          : 0;
}

// Repeats until a pass removes nothing, because spaces and ideographic spaces may alternate, and
// one pass would then leave some behind.
std::string_view TrimAllBlanks(std::string_view text) {
    for (;;) {
        const std::string_view before = text;
        text = TrimBlanks(text);
        if (text.starts_with(kIdeographicSpace)) {
            text.remove_prefix(kIdeographicSpace.size());
        }
        if (text.ends_with(kIdeographicSpace)) {
            text.remove_suffix(kIdeographicSpace.size());
        }
        if (text.size() == before.size()) {
            return text;
        }
    }
}

// The marks a d°m′s″ angle may use after each of its three numbers.
constexpr std::array<std::string_view, 4> kDegreeMarks = {"°", "度", "d", "D"};
constexpr std::array<std::string_view, 6> kMinuteMarks = {"′", "’", "'", "分", "m", "M"};
constexpr std::array<std::string_view, 7> kSecondMarks = {"″", "”", "''", "\"", "秒", "s", "S"};

template <std::size_t N>
std::size_t MarkAt(std::string_view text, std::size_t at,
                   const std::array<std::string_view, N>& marks) {
    for (const std::string_view mark : marks) {
        if (text.substr(at, mark.size()) == mark) {
            return mark.size();
        }
    }
    return 0;
}

struct Angle {
    double value = 0.0;    // packed when dms, else decimal degrees
    double decimal = 0.0;  // decimal degrees either way
    bool dms = false;
};

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    return at;
}

// d°m′s″: whole degrees, whole minutes (0–59), seconds with decimals (below
// 60); minutes and seconds may be left out, the last mark too. The packed
// value is read from the text the calculator assembles for these numbers, so
// that both give the same bits.
std::optional<Angle> ReadDms(std::string_view text, double maxDegrees) {
    // The degrees must open the text as digits, so a d°m′s″ angle never has a sign or a fraction
    // of a degree.
    std::size_t at = SkipDigits(text, 0);
    if (at == 0) {
        return std::nullopt;
    }
    const std::string_view degrees = text.substr(0, at);
    std::size_t mark = MarkAt(text, at, kDegreeMarks);
    if (mark == 0) {
        return std::nullopt;
    }
    at = SkipSpaces(text, at + mark);
    long minutes = 0;
    double seconds = 0.0;
    if (at < text.size()) {
        const std::size_t end = SkipDigits(text, at);
        // One or two minute digits are allowed, so "31°123′" is rejected.
        if (end == at || end - at > 2) {
            return std::nullopt;
        }
        minutes = std::stol(std::string(text.substr(at, end - at)));
        at = end;
        // The minute mark may be left out only when nothing follows: "31°37" reads as 37 minutes,
        // while "31°37 30" is rejected.
        mark = MarkAt(text, at, kMinuteMarks);
        at = SkipSpaces(text, at + mark);
        if (at < text.size()) {
            if (mark == 0) {
                return std::nullopt;
            }
            std::size_t end2 = SkipDigits(text, at);
            if (end2 == at) {
                return std::nullopt;
            }
            // A dot in the seconds needs digits after it, so "30." fails.
            if (end2 < text.size() && text[end2] == '.') {
                const std::size_t fraction = SkipDigits(text, end2 + 1);
                if (fraction == end2 + 1) {
                    return std::nullopt;
                }
                end2 = fraction;
            }
            const std::optional<double> read = ReadNumberField(text.substr(at, end2 - at));
            if (!read) {
                return std::nullopt;
            }
            seconds = *read;
            at = end2;
            at = SkipSpaces(text, at + MarkAt(text, at, kSecondMarks));
            // After the optional second mark and spaces, nothing else may remain.
            if (at != text.size()) {
                return std::nullopt;
            }
        }
    }
    const std::optional<double> wholeDegrees = ReadNumberField(degrees);
    // Ranges are checked only after all parts are read. No minimum check is needed, because the
    // leading digits carry no sign.
    if (!wholeDegrees || *wholeDegrees > maxDegrees || minutes >= 60 || seconds >= 60.0) {
        return std::nullopt;
    }
    // The packed text is the degrees text, a dot, two minute digits, then seven digits of the
    // seconds times 10⁵, rounded: 31°37′30.774″ becomes "31.373077400".
    char packed[64];
    std::snprintf(packed, sizeof packed, "%.*s.%02ld%07lld", static_cast<int>(degrees.size()),
                  degrees.data(), minutes, std::llround(seconds * 100000.0));
    Angle angle;
    angle.dms = true;
    angle.value = LeadingNumber(packed);
    // For the same example, decimal is 31 + 37/60 + 30.774/3600.
    angle.decimal = *wholeDegrees + static_cast<double>(minutes) / 60.0 + seconds / 3600.0;
    return angle;
}

// A plain number is tried first and must lie within [minDegrees, maxDegrees]. Only text that is
// not a number is tried as d°m′s″.
std::optional<Angle> ReadAngle(std::string_view text, double minDegrees, double maxDegrees) {
    if (const std::optional<double> decimal = ReadNumberField(text)) {
        if (*decimal < minDegrees || *decimal > maxDegrees) {
            return std::nullopt;
        }
        return Angle{*decimal, *decimal, false};
    }
    return ReadDms(text, maxDegrees);
}

// Y with a zone number: the digits before the last six of the integer part.
struct Easting {
    double y = 0.0;
    std::optional<double> zoneMeridian;
};

std::variant<Easting, std::string> ReadEasting(std::string_view text) {
    const std::string_view trimmed = TrimBlanks(text);
    // Counts the integer digits. With more than six, the leading ones are the zone: "38500000.5"
    // gives zone 38 and Y 500000.5.
    const std::size_t integerDigits = SkipDigits(trimmed, 0);
    std::string_view rest = trimmed;
    std::optional<double> meridian;
    if (integerDigits > 6) {
        const std::string_view zoneText = trimmed.substr(0, integerDigits - 6);
        // A prefix longer than three digits is passed as zone 0 rather than converted.
        const long zone = zoneText.size() > 3 ? 0 : std::stol(std::string(zoneText));
        meridian = MeridianOfZone(static_cast<double>(zone));
        if (!meridian) {
            return std::string("Y的带号") + std::string(zoneText) +
                   "无效（6°带为13～23，3°带为24～45）：" + Quote(text);
        }
        rest = trimmed.substr(zoneText.size());
    }
    // With a leading sign, or with six integer digits or fewer, no zone is taken and the whole
    // text is read as Y.
    const std::optional<double> y = ReadNumberField(rest);
    if (!y) {
        return std::string("Y不是数字：") + Quote(text);
    }
    return Easting{*y, meridian};
}

// SplitCommonPointLine without the quoted name.
std::vector<std::string> SplitFields(std::string_view line) {
    // The choice holds for the whole line. If any separator appears anywhere, only separators
    // split and spaces stay inside fields; otherwise runs of spaces split.
    bool hasSeparator = false;
    for (std::size_t at = 0; at < line.size() && !hasSeparator; ++at) {
        hasSeparator = SeparatorAt(line, at) > 0;
    }
    std::vector<std::string> fields;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t length = hasSeparator ? SeparatorAt(line, at) : BlankAt(line, at);
        if (length == 0) {
            ++at;
            continue;
        }
        const std::string_view field = TrimAllBlanks(line.substr(start, at - start));
        at += length;
        if (!hasSeparator) {
            // A run of blanks is one separator.
            while (at < line.size() && BlankAt(line, at) > 0) {
                at += BlankAt(line, at);
            }
            // When splitting on blanks, an empty field can only come from leading blanks, so it is
            // skipped. With separators, empty fields are kept: "P,,1" gives "P", "" and "1".
            if (field.empty()) {
                start = at;
                continue;  // blanks before the first field
            }
        }
        fields.emplace_back(field);
        start = at;
    }
    fields.emplace_back(TrimAllBlanks(line.substr(start)));
    // Trailing empty fields are dropped: "P,1,2,," gives three fields.
    while (!fields.empty() && fields.back().empty()) {
        fields.pop_back();
    }
    return fields;
}

}  // namespace

std::vector<std::string> SplitCommonPointLine(std::string_view line) {
    // A quoted name first ("P,2" as a CSV file writes it) is one field,
    // whatever it holds, when a separator or the line's end follows it.
    std::size_t lead = 0;
    while (lead < line.size() && BlankAt(line, lead) > 0) {
        lead += BlankAt(line, lead);
    }
    const std::size_t quoted = QuotedNameLength(line.substr(lead));
    const std::size_t after = lead + quoted;
    // Plain splitting is used when no quoted name opens the line, or when something other than a
    // blank or separator follows the closing quote.
    if (quoted == 0 ||
        (after < line.size() && SeparatorAt(line, after) == 0 && BlankAt(line, after) == 0)) {
        return SplitFields(line);
    }
    // The name is the quoted span without its first and last characters.
    std::string name(line.substr(lead + 1, quoted - 2));
    std::string_view rest = line.substr(after);
    while (!rest.empty() && BlankAt(rest, 0) > 0) {
        rest.remove_prefix(BlankAt(rest, 0));
    }
    std::vector<std::string> fields;
    // For a quoted P,2 followed by ,10,20, the rest splits into "", "10" and "20", and the name
    // replaces the empty first field.
    if (!rest.empty() && SeparatorAt(rest, 0) > 0) {
        // ",X,Y…": the fields after the name's separator.
        fields = SplitFields(rest);
        // A rest made only of separators splits into nothing, so a field is added to hold the
        // name.
        if (fields.empty()) {
            fields.emplace_back();
        }
        fields[0] = std::move(name);
    } else {
        // "name X Y" or the name alone.
        fields = rest.empty() ? std::vector<std::string>{} : SplitFields(rest);
        fields.insert(fields.begin(), std::move(name));
    }
    return fields;
}

std::variant<CommonPointRow, std::string> ReadCommonPointFields(
    std::span<const std::string> fields) {
    if (fields.size() < kCommonPointFieldCount) {
        return std::string("只有") + std::to_string(fields.size()) +
               "项，应为7项：点名,X,Y,H,B,L,H84";
    }
    if (fields.size() > kCommonPointFieldCount) {
        return std::string("有") + std::to_string(fields.size()) +
               "项，应为7项：点名,X,Y,H,B,L,H84";
    }
    CommonPointRow row;
    row.name = fields[0];
    if (row.name.empty()) {
        return std::string("点名为空");
    }
    // Reads field index into value. It returns a message naming the field when the text is not a
    // number, or nothing on success.
    const auto number = [&](std::size_t index, double& value) -> std::optional<std::string> {
        const std::optional<double> read = ReadNumberField(fields[index]);
        if (!read) {
            return std::string(kFieldNames[index]) + "不是数字：" + Quote(fields[index]);
        }
        value = *read;
        return std::nullopt;
    };
    if (auto failure = number(1, row.x)) {
        return *failure;
    }
    auto easting = ReadEasting(fields[2]);
    if (auto* failure = std::get_if<std::string>(&easting)) {
        return *failure;
    }
    row.y = std::get<Easting>(easting).y;
    row.zoneMeridian = std::get<Easting>(easting).zoneMeridian;
    if (auto failure = number(3, row.H)) {
        return *failure;
    }
    // B must lie within ±90, and a decimal L within -180 to 360. A d°m′s″ angle is checked against
    // the maximum only.
    const std::optional<Angle> latitude = ReadAngle(fields[4], -90.0, 90.0);
    if (!latitude) {
        return std::string("B不是有效的纬度（十进制度或度°分′秒″）：") + Quote(fields[4]);
    }
    const std::optional<Angle> longitude = ReadAngle(fields[5], -180.0, 360.0);
    if (!longitude) {
        return std::string("L不是有效的经度（十进制度或度°分′秒″）：") + Quote(fields[5]);
    }
    // The packed form is used only when both angles are d°m′s″. If only one is, both are kept as
    // decimal degrees, so B and L always share one form.
    if (latitude->dms && longitude->dms) {
        row.form = AngleForm::kPacked;
        row.B84 = latitude->value;
        row.L84 = longitude->value;
    } else {
        row.form = AngleForm::kDecimalDegrees;
        row.B84 = latitude->decimal;
        row.L84 = longitude->decimal;
    }
    if (auto failure = number(6, row.H84)) {
        return *failure;
    }
    return row;
}

// With fewer than two fields the loop runs zero times, so a one-field first line counts as a
// heading.
bool IsCommonPointHeading(std::span<const std::string> fields) {
    // The one heading rule: a heading has no digit in its coordinate fields
    // (the second and third; a CASS point name,,Y,X has its easting in the
    // third). A point line with a typo ("35OO000") or in d°m′s″ has digits:
    // it is read, and named when it does not read, never dropped.
    for (std::size_t i = 1; i < std::min<std::size_t>(3, fields.size()); ++i) {
        if (HasDigit(fields[i])) {
            return false;
        }
    }
    return true;
}

std::vector<CommonPointLine> CommonPointLines(std::string_view text) {
    std::vector<CommonPointLine> lines;
    std::size_t lineNumber = 0;
    bool seenLine = false;
    std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    bool more = true;
    while (more) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(at, end - at);
        ++lineNumber;
        // CRLF, a lone CR and LF each end a line. A text ending in a newline yields one last empty
        // line, which the blank check drops.
        more = end < text.size();
        at = end + 1;
        if (more && text[end] == '\r' && at < text.size() && text[at] == '\n') {
            ++at;
        }
        // Blank lines are skipped but still counted, so line numbers match the file.
        if (TrimAllBlanks(line).empty()) {
            continue;
        }
        std::vector<std::string> fields = SplitCommonPointLine(line);
        // Only the first non-blank line may be a heading, even when blank lines come before it.
        const bool first = !seenLine;
        seenLine = true;
        if (first && IsCommonPointHeading(fields)) {
            continue;
        }
        lines.push_back({lineNumber, std::move(fields)});
    }
    return lines;
}

std::variant<std::vector<CommonPointRow>, CommonPointListError> ReadCommonPointList(
    std::string_view text) {
    std::vector<CommonPointRow> rows;
    for (const CommonPointLine& line : CommonPointLines(text)) {
        auto reading = ReadCommonPointFields(line.fields);
        if (auto* reason = std::get_if<std::string>(&reading)) {
            // The first line that fails ends the reading, and its message is prefixed with that
            // line's number in the file.
            return CommonPointListError{
                line.line, std::string("第") + std::to_string(line.line) + "行" + *reason};
        }
        rows.push_back(std::move(std::get<CommonPointRow>(reading)));
    }
    if (rows.empty()) {
        // No single line is to blame, so the line number is 0.
        return CommonPointListError{0, "没有公共点（每行应为：点名,X,Y,H,B,L,H84）"};
    }
    return rows;
}

CommonPoint ToCommonPoint(const CommonPointRow& row, std::string_view datumCode, double lo) {
    CommonPoint point;
    point.name = row.name;
    point.x = row.x;
    point.y = row.y;
    point.H = row.H;
    point.datumCode = std::string(datumCode);
    // A zone number read from Y overrides lo, the meridian the caller passes in.
    point.L0 = row.zoneMeridian.value_or(lo);
    point.B84 = row.B84;
    point.L84 = row.L84;
    point.H84 = row.H84;
    point.wgs84Form = row.form;
    return point;
}

}  // namespace wayfrel
