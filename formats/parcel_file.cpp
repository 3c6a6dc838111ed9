/*
 * Reads, checks and edits a parcel exchange text made of bracketed sections: a "[属性描述]" header of
 * key=value lines and a "[地块坐标]" section of parcel lines ending in ",@", each followed by its
 * corner lines. Reader keeps every line's text and ending, records header entries, parcels and
 * corners by line index, and collects errors instead of stopping at the first; after the lines it
 * works out the coordinate system from the header and the eastings. The Set functions rewrite
 * single fields inside the kept lines, so WriteParcelFile gives the text back changed only where
 * something was set.
 */
#include "parcel_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

namespace wayfrel {
namespace {

constexpr std::string_view kHeaderSection = "属性描述";
constexpr std::string_view kParcelSection = "地块坐标";
// Line reading stops once this many errors are collected; the system and easting checks after the
// loop can still add a few more.
constexpr std::size_t kMostErrors = 100;

// Only spaces and tabs are trimmed; a CR before LF has already been cut off by SplitLines.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Every comma splits, with no quoting, and a line without commas gives one field, so the result is
// never empty: "a,,b" gives three fields, the middle one empty.
std::vector<std::string> Split(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.emplace_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

// Joining Split's fields gives back the line they came from.
std::string Join(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += i == 0 ? "" : ",";
        line += fields[i];
    }
    return line;
}

// A decimal number as surveyors write it: sign, digits, one point; no
// exponent, no blanks inside.
std::optional<double> ReadNumber(std::string_view text) {
    text = Trim(text);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    // The characters are checked before from_chars so that forms it would take, such as "inf",
    // "nan" or an exponent, are refused, as are texts of more than 30 digits or without any digit.
    int count = 0, points = 0;
    for (const char c : digits) {
        if (c >= '0' && c <= '9') {
            ++count;
        } else if (c == '.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0 || points > 1 || count > 30) {
        return std::nullopt;
    }
    // from_chars takes no leading '+', so the sign is dropped only after the check: "+12.5" reads
    // 12.5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be used, and out-of-range results are refused.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A plain from_chars for int: no '+', no trailing text and nothing beyond int's range.
std::optional<int> ReadWhole(std::string_view text) {
    text = Trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Counts the characters after the point in the trimmed text: " 12.340 " gives 3, and a field
// without a point gives 0.
int DecimalsOf(std::string_view text) {
    text = Trim(text);
    const std::size_t point = text.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// to_chars gives the value correctly rounded to the given decimals; -0.0004 with 3 decimals first
// reads "-0.000" and then loses its sign.
std::string Fixed(double value, int decimals) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    std::string text(buffer.data(), result.ptr);
    // -0.000 is 0.000
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

// Puts `value` in place of the field's text, keeping the blanks around it.
void ReplaceTrimmed(std::string& field, const std::string& value) {
    // The value replaces the trimmed span and keeps the blanks around it, so " 1.50 " becomes "
    // 2.25 "; an all-blank field gets the value at its end.
    const std::string_view trimmed = Trim(field);
    const std::size_t start = trimmed.empty() ? field.size() : trimmed.data() - field.data();
    field.replace(start, trimmed.size(), value);
}

// Drops blanks, hyphens and underscores and upper-cases ASCII letters only, so spellings compare
// loosely: "cgcs-2000" becomes "CGCS2000". The ideographic space is three UTF-8 bytes and is
// removed after the loop.
std::string Upper(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ' || c == '-' || c == '_') {
            continue;
        }
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    // The ideographic space.
    for (std::size_t at; (at = out.find("\u3000")) != std::string::npos;) {
        out.erase(at, 3);
    }
    return out;
}

bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// 1980西安坐标系, 西安80, XIAN1980, 2000国家大地坐标系, CGCS2000, 国家2000,
// 北京54坐标系, 1954北京坐标系, BEIJING54, …: the one datum the name points to.
std::optional<Datum> DatumOfName(std::string_view name) {
    const std::string n = Upper(name);
    const bool cgcs = Has(n, "2000") || Has(n, "CGCS");
    const bool xian = Has(n, "西安") || Has(n, "XIAN") || Has(n, "80");
    const bool beijing = Has(n, "北京") || Has(n, "BEIJING") || Has(n, "54");
    // Exactly one datum must match: "西安80" matches only Xi'an and "CGCS2000" only CGCS, while a
    // name matching two or none is refused.
    if (cgcs + xian + beijing != 1) {
        return std::nullopt;
    }
    return cgcs ? Datum::kCgcs2000 : xian ? Datum::kXian1980 : Datum::kBeijing1954;
}

// Used once per text: the constructor splits the lines into file_, and Read fills file_ and
// errors_ and then moves one of them out.
class Reader {
  public:
    explicit Reader(std::string_view text) { SplitLines(text); }

    std::variant<ParcelFile, std::vector<ParcelError>> Read() {
        // Lines before any section header are errors; lines in an unknown section are kept but not
        // read.
        enum class Section { kNone, kHeader, kParcels, kOther } section = Section::kNone;
        std::optional<std::size_t> headerLine;
        bool sawParcels = false;
        for (std::size_t i = 0; i < file_.lines.size() && errors_.size() < kMostErrors; ++i) {
            const std::string_view text = Trim(file_.lines[i].text);
            if (text.empty()) {
                continue;
            }
            if (text.front() == '[' && text.back() == ']' && text.size() >= 2) {
                const std::string_view name = Trim(text.substr(1, text.size() - 2));
                if (name == kHeaderSection) {
                    section = Section::kHeader;
                    // Only the first header section is remembered for the system checks, though
                    // entries from a later one are added too.
                    headerLine = headerLine.value_or(i);
                } else if (name == kParcelSection) {
                    section = Section::kParcels;
                    sawParcels = true;
                } else {
                    section = Section::kOther;  // [扩展信息] and the like: kept as they are
                }
                continue;
            }
            switch (section) {
                case Section::kNone:
                    Fail(i, "文件头", std::string(text), "文件应以“[属性描述]”开始");
                    break;
                case Section::kHeader:
                    ReadHeaderLine(i, text);
                    break;
                case Section::kParcels:
                    ReadParcelsLine(i);
                    break;
                case Section::kOther:
                    break;
            }
        }
        // The system is read after all lines because a missing 带号 is taken from a corner's Y; the
        // eastings are checked only when that read added no error.
        bool systemRead = false;
        if (!headerLine) {
            Fail(0, "文件头", "", "缺少“[属性描述]”");
        } else {
            systemRead = ReadSystem(*headerLine);
        }
        if (!sawParcels) {
            // A missing parcel section is reported at the last line.
            Fail(file_.lines.empty() ? 0 : file_.lines.size() - 1, "地块坐标", "",
                 "缺少“[地块坐标]”");
        }
        if (systemRead) {
            CheckEastings();
        }
        // Any error discards the parsed file.
        if (!errors_.empty()) {
            return std::move(errors_);
        }
        return std::move(file_);
    }

  private:
    // Each line keeps its own ending, LF or CR LF, and a last line without LF keeps an empty one,
    // so the text can be written back byte for byte; a text ending in LF makes no empty last line.
    void SplitLines(std::string_view text) {
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            ParcelLine line;
            if (end == std::string_view::npos) {
                line.text = text.substr(start);
                start = text.size();
            } else {
                std::size_t stop = end;
                line.ending = "\n";
                if (stop > start && text[stop - 1] == '\r') {
                    --stop;
                    line.ending = "\r\n";
                }
                line.text = text.substr(start, stop - start);
                start = end + 1;
            }
            file_.lines.push_back(std::move(line));
        }
    }

    // `line` is a 0-based index and the message counts from 1, quoting the value only when it is
    // not empty: index 4, field "X", value "abc" and reason "不是数字" give "第5行 X：“abc”不是数字".
    void Fail(std::size_t line, std::string field, std::string value, std::string_view reason) {
        ParcelError error;
        error.line = line + 1;
        error.field = std::move(field);
        error.value = std::move(value);
        error.message = "第" + std::to_string(error.line) + "行 " + error.field + "：";
        if (!error.value.empty()) {
            error.message += "“" + error.value + "”";
        }
        error.message += reason;
        errors_.push_back(std::move(error));
    }

    // Keys and values are trimmed, and a repeated key is refused, naming the line that gave it
    // first.
    void ReadHeaderLine(std::size_t i, std::string_view text) {
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            Fail(i, "属性描述", std::string(text), "应为“名称=值”");
            return;
        }
        ParcelHeaderEntry entry{std::string(Trim(text.substr(0, equals))),
                                std::string(Trim(text.substr(equals + 1))), i};
        for (const ParcelHeaderEntry& e : file_.header) {
            if (e.key == entry.key) {
                Fail(i, entry.key, entry.value,
                     "重复：第" + std::to_string(e.line + 1) + "行已给出“" + e.key + "”");
                return;
            }
        }
        file_.header.push_back(std::move(entry));
    }

    const ParcelHeaderEntry* Entry(std::string_view key) const {
        for (const ParcelHeaderEntry& e : file_.header) {
            if (e.key == key) {
                return &e;
            }
        }
        return nullptr;
    }

    void ReadParcelsLine(std::size_t i) {
        std::vector<std::string> fields = Split(file_.lines[i].text);
        // A parcel line is told from a corner line by a last field of "@".
        if (Trim(fields.back()) == "@") {
            ReadParcel(i, std::move(fields));
        } else {
            ReadPoint(i, fields);
        }
    }

    void ReadParcel(std::size_t i, std::vector<std::string> fields) {
        const std::size_t n = fields.size();
        // Only the field count, the corner count, the area and the shape are checked; the fields
        // are kept as written so that SetParcelArea can rewrite the area in place.
        if (n != 9 && n != 12 && n != 13) {
            Fail(i, "地块行", std::to_string(n) + "个字段",
                 "：地块行应为9、12或13个字段（界址点数,地块面积,地块编号,地块名称,记录图形属性,"
                 "图幅号,地块用途,地类编码,…,@）");
            return;
        }
        Parcel parcel;
        parcel.line = i;
        const std::optional<int> count = ReadWhole(fields[0]);
        if (!count || *count <= 0) {
            Fail(i, "界址点数", std::string(Trim(fields[0])), "不是正整数");
            return;
        }
        parcel.declaredCount = *count;
        // The area may be left empty; when given it must be a number of at least 0.
        if (!Trim(fields[1]).empty()) {
            parcel.declaredArea = ReadNumber(fields[1]);
            if (!parcel.declaredArea || *parcel.declaredArea < 0.0) {
                Fail(i, "地块面积", std::string(Trim(fields[1])), "不是有效的面积（公顷）");
                return;
            }
        }
        const std::string_view shape = Trim(fields[4]);
        if (shape != "点" && shape != "线" && shape != "面") {
            Fail(i, "记录图形属性", std::string(shape), "应为“点”、“线”或“面”");
            return;
        }
        parcel.fields = std::move(fields);
        file_.parcels.push_back(std::move(parcel));
    }

    void ReadPoint(std::size_t i, const std::vector<std::string>& fields) {
        // A corner belongs to the last parcel line read.
        if (file_.parcels.empty()) {
            Fail(i, "点号", std::string(Trim(fields[0])), "之前没有地块行（以“,@”结尾的行）");
            return;
        }
        if (fields.size() != 4) {
            Fail(i, "界址点行", std::to_string(fields.size()) + "个字段",
                 "：界址点行应为“点号,地块圈号,X,Y”4个字段");
            return;
        }
        const std::string_view name = Trim(fields[0]);
        if (name.empty()) {
            Fail(i, "点号", "", "点号为空");
            return;
        }
        const std::optional<int> ring = ReadWhole(fields[1]);
        if (!ring || *ring <= 0) {
            Fail(i, "地块圈号", std::string(Trim(fields[1])), "不是正整数");
            return;
        }
        const std::optional<double> x = ReadNumber(fields[2]);
        // X must be below 10000000 in size; Y must be above 0 and below 100000000, which leaves
        // room for a two-digit zone number in front of the easting, as in 38500000.000.
        if (!x || std::abs(*x) >= 10000000.0) {
            Fail(i, "X", std::string(Trim(fields[2])), x ? "超出范围" : "不是数字");
            return;
        }
        const std::optional<double> y = ReadNumber(fields[3]);
        if (!y || *y <= 0.0 || *y >= 100000000.0) {
            Fail(i, "Y", std::string(Trim(fields[3])), y ? "超出范围" : "不是数字");
            return;
        }
        Parcel& parcel = file_.parcels.back();
        // A new ring starts whenever the ring number changes, and a number met before is refused,
        // so each ring's corners stay together: rings 1, 1, 2, 2, 1 fail at the last corner. The
        // first ring must be 1.
        if (parcel.rings.empty() || parcel.rings.back().number != *ring) {
            for (const ParcelRing& r : parcel.rings) {
                if (r.number == *ring) {
                    Fail(i, "地块圈号", std::string(Trim(fields[1])),
                         "：本地块的这一圈已在前面结束（同一圈的点应连续）");
                    return;
                }
            }
            if (parcel.rings.empty() && *ring != 1) {
                Fail(i, "地块圈号", std::string(Trim(fields[1])), "：地块的第一圈应为1（外圈）");
                return;
            }
            parcel.rings.push_back(ParcelRing{*ring, {}});
        }
        parcel.rings.back().points.push_back(ParcelPoint{std::string(name), *x, *y, i});
    }

    // Returns true only when this call added no error, counted from the error total at entry, so
    // earlier line errors do not block the easting checks; wrong unit or projection entries are
    // reported and reading goes on.
    bool ReadSystem(std::size_t headerLine) {
        ParcelSystem& system = file_.system;
        const std::size_t errors = errors_.size();
        const ParcelHeaderEntry* name = Entry("坐标系");
        if (!name) {
            Fail(headerLine, "坐标系", "", "文件头缺少“坐标系=”");
            return false;
        }
        const std::optional<Datum> datum = DatumOfName(name->value);
        if (!datum) {
            Fail(name->line, "坐标系", name->value,
                 "不是可识别的坐标系（应为1980西安坐标系、2000国家大地坐标系或北京54坐标系）");
            return false;
        }
        system.datum = *datum;
        if (const ParcelHeaderEntry* unit = Entry("计量单位")) {
            const std::string u = Upper(unit->value);
            if (!u.empty() && u != "米" && u != "M" && u != "METRE" && u != "METER") {
                Fail(unit->line, "计量单位", unit->value, "：坐标须以米为单位");
            }
        }
        if (const ParcelHeaderEntry* kind = Entry("投影类型")) {
            const std::string k = Upper(kind->value);
            if (!k.empty() && !Has(k, "高斯") && !Has(k, "GAUSS")) {
                Fail(kind->line, "投影类型", kind->value, "：只能读高斯-克吕格投影");
            }
        }
        // 0 means not given; a trailing "度" or "°" is dropped, so "3度" reads 3.
        system.zoneWidth = 0;
        if (const ParcelHeaderEntry* width = Entry("几度分带")) {
            std::string_view w = width->value;
            for (const std::string_view unit : {"度", "°"}) {
                if (w.ends_with(unit)) {
                    w.remove_suffix(unit.size());
                }
            }
            const std::optional<int> n = ReadWhole(w);
            if (!n || (*n != 3 && *n != 6)) {
                Fail(width->line, "几度分带", width->value, "应为3或6");
                return false;
            }
            system.zoneWidth = *n;
        }
        system.zone = 0;
        if (const ParcelHeaderEntry* zone = Entry("带号"); zone && !zone->value.empty()) {
            const std::optional<int> n = ReadWhole(zone->value);
            // Without 几度分带 the width is still 0 here, so zones up to 60 pass.
            const int most = system.zoneWidth == 6 ? 30 : 60;
            if (!n || *n < 1 || *n > most) {
                Fail(zone->line, "带号", zone->value, "不是有效的带号（3°带1～60，6°带1～30）");
                return false;
            }
            system.zone = *n;
        }
        // No 带号: the zone number in front of the first point's Y.
        if (system.zone == 0) {
            // The first parcel whose first ring starts with a zone-prefixed Y gives the zone:
            // 38500000.000 gives 38.
            for (const Parcel& p : file_.parcels) {
                if (!p.rings.empty() && p.rings.front().points.front().y >= 1000000.0) {
                    const ParcelPoint& first = p.rings.front().points.front();
                    system.zone = static_cast<int>(first.y / 1000000.0);
                    if (system.zone > (system.zoneWidth == 6 ? 30 : 60)) {
                        // The quoted value is taken again from the corner line's fourth field,
                        // since the corner keeps only the number.
                        Fail(first.line, "Y",
                             std::string(Trim(Split(file_.lines[first.line].text)[3])),
                             "：Y前的带号" + std::to_string(system.zone) +
                                 "不是有效的带号（3°带1～60，6°带1～30）");
                        return false;
                    }
                    break;
                }
            }
            if (system.zone == 0) {
                Fail(headerLine, "带号", "", "文件头没有带号，Y坐标也不带带号：无法确定中央子午线");
                return false;
            }
        }
        // No 几度分带: 13–23 are 6° zones in China, 25–45 3° ones.
        if (system.zoneWidth == 0) {
            system.zoneWidth = system.zone <= 23 ? 6 : 3;
        }
        return errors == errors_.size();
    }

    // The first corner decides whether eastings carry a zone and every later corner must agree;
    // each prefixed Y must carry the header's zone, and a corner failing that is not checked for
    // agreement too. No corners give zoneInY false.
    void CheckEastings() {
        std::optional<bool> zoneInY;
        for (const Parcel& parcel : file_.parcels) {
            for (const ParcelRing& ring : parcel.rings) {
                for (const ParcelPoint& p : ring.points) {
                    const bool prefixed = p.y >= 1000000.0;
                    const std::string value = std::string(Trim(Split(file_.lines[p.line].text)[3]));
                    if (prefixed && static_cast<int>(p.y / 1000000.0) != file_.system.zone) {
                        Fail(p.line, "Y", value,
                             "的带号与文件头的带号" + std::to_string(file_.system.zone) + "不符");
                    } else if (zoneInY && *zoneInY != prefixed) {
                        Fail(p.line, "Y", value,
                             *zoneInY ? "没有带号，而本文件其他点的Y带带号"
                                      : "带带号，而本文件其他点的Y不带带号");
                    }
                    zoneInY = zoneInY.value_or(prefixed);
                }
            }
        }
        file_.system.zoneInY = zoneInY.value_or(false);
    }

    ParcelFile file_;
    std::vector<ParcelError> errors_;
};

ParcelHeaderEntry* FindEntry(ParcelFile& file, std::string_view key) {
    for (ParcelHeaderEntry& e : file.header) {
        if (e.key == key) {
            return &e;
        }
    }
    return nullptr;
}

// An existing entry gets the new value and its line becomes everything up to and including the
// first "=" plus the value, so blanks around the old value are not kept; an equal value leaves the
// line untouched.
void SetHeaderValue(ParcelFile& file, std::string_view key, const std::string& value) {
    if (ParcelHeaderEntry* entry = FindEntry(file, key)) {
        if (entry->value == value) {
            return;
        }
        entry->value = value;
        std::string& text = file.lines[entry->line].text;
        text = text.substr(0, text.find('=') + 1) + value;
        return;
    }
    // After the last header line, with its line end.
    const std::size_t after = file.header.empty() ? 0 : file.header.back().line;
    // The new line takes the ending of the line it follows, or CR LF when that line has none.
    ParcelLine line{std::string(key) + "=" + value, file.lines[after].ending};
    if (line.ending.empty()) {
        line.ending = "\r\n";
    }
    // Inserting shifts the lines after it, so header entries past the insertion point move down by
    // one, and so does every parcel and corner index.
    file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(after + 1), line);
    for (ParcelHeaderEntry& e : file.header) {
        e.line += e.line > after ? 1 : 0;
    }
    for (Parcel& parcel : file.parcels) {
        parcel.line += 1;
        for (ParcelRing& ring : parcel.rings) {
            for (ParcelPoint& p : ring.points) {
                p.line += 1;
            }
        }
    }
    // The entry goes last, so a later insert goes after it.
    file.header.push_back({std::string(key), value, after + 1});
}

}  // namespace

std::string_view TrimParcelField(std::string_view field) {
    return Trim(field);
}

// A ring is stored as written; a last corner equal to the first in both X and Y counts as a
// repeat, not a corner.
bool ParcelRing::RepeatsFirst() const {
    return points.size() > 1 && points.front().x == points.back().x &&
           points.front().y == points.back().y;
}

std::vector<ParcelPoint> ParcelRing::Corners() const {
    std::vector<ParcelPoint> corners = points;
    if (RepeatsFirst()) {
        corners.pop_back();
    }
    return corners;
}

// Counts every stored corner, a closing repeat included.
std::size_t Parcel::PointCount() const {
    std::size_t count = 0;
    for (const ParcelRing& ring : rings) {
        count += ring.points.size();
    }
    return count;
}

// Skips a UTF-8 byte-order mark and blank lines and decides on the first line with text: only
// "[属性描述]", blanks and CR aside, answers true, and an empty text answers false.
bool LooksLikeParcelFile(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        const std::string_view clean =
            line.ends_with('\r') ? Trim(line.substr(0, line.size() - 1)) : line;
        if (!clean.empty()) {
            return clean == "[属性描述]";
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return false;
}

std::variant<ParcelFile, std::vector<ParcelError>> ReadParcelFile(std::string_view text) {
    return Reader(text).Read();
}

// Lines and endings in order, so a file read and left unchanged gives back the bytes it was read
// from.
std::string WriteParcelFile(const ParcelFile& file) {
    std::string bytes;
    for (const ParcelLine& line : file.lines) {
        bytes += line.text;
        bytes += line.ending;
    }
    return bytes;
}

// The central meridian follows from width and zone: a 3° zone n lies at 3n and a 6° zone at 6n −
// 3, so 6° zone 20 and 3° zone 39 both give 117. zonePrefix is the zone only when the file's
// eastings carry it.
CoordinateSystem SystemOfParcelFile(const ParcelFile& file) {
    CoordinateSystem system = StandardSystem(file.system.datum);
    GaussKrugerProjection projection;
    projection.zoneWidth = file.system.zoneWidth;
    projection.zoneNumber = file.system.zone;
    projection.centralMeridian =
        file.system.zoneWidth == 3 ? 3.0 * file.system.zone : 6.0 * file.system.zone - 3.0;
    projection.zonePrefix = file.system.zoneInY ? file.system.zone : 0;
    system.projection = projection;
    return system;
}

// The three Chinese datum names read back through DatumOfName to the same datum.
std::string_view ParcelSystemName(Datum datum) {
    switch (datum) {
        case Datum::kBeijing1954:
            return "北京54坐标系";
        case Datum::kXian1980:
            return "1980西安坐标系";
        case Datum::kCgcs2000:
            return "2000国家大地坐标系";
        case Datum::kWgs84:
            break;
    }
    return "WGS84坐标系";
}

// The datum name is rewritten only when the datum changes, so the file keeps its own spelling;
// width and zone are set in every case, which adds them to the header when absent. file.system is
// replaced last, after the comparison.
void SetParcelSystem(ParcelFile& file, const ParcelSystem& system) {
    if (system.datum != file.system.datum) {
        SetHeaderValue(file, "坐标系", std::string(ParcelSystemName(system.datum)));
    }
    SetHeaderValue(file, "几度分带", std::to_string(system.zoneWidth));
    SetHeaderValue(file, "带号", std::to_string(system.zone));
    file.system = system;
}

// Indices are 0-based into parcels, rings and stored corners. Each coordinate keeps the decimals
// it was written with and the blanks around it: " 3456.78" set to 3456.7912 becomes " 3456.79";
// the other fields are rejoined unchanged.
void SetParcelPoint(ParcelFile& file, std::size_t parcel, std::size_t ring, std::size_t point,
                    double x, double y) {
    ParcelPoint& p = file.parcels[parcel].rings[ring].points[point];
    std::vector<std::string> fields = Split(file.lines[p.line].text);
    ReplaceTrimmed(fields[2], Fixed(x, DecimalsOf(fields[2])));
    ReplaceTrimmed(fields[3], Fixed(y, DecimalsOf(fields[3])));
    file.lines[p.line].text = Join(fields);
    p.x = x;
    p.y = y;
}

// The area keeps its written decimals, or takes four when it had none or was empty: an empty area
// set to 1.23456 hectares becomes 1.2346. The parcel line is rebuilt from the kept fields.
void SetParcelArea(ParcelFile& file, std::size_t parcel, double hectares) {
    Parcel& p = file.parcels[parcel];
    const int decimals = DecimalsOf(p.fields[1]) > 0 ? DecimalsOf(p.fields[1]) : 4;
    ReplaceTrimmed(p.fields[1], Fixed(hectares, decimals));
    p.declaredArea = hectares;
    file.lines[p.line].text = Join(p.fields);
}

}  // namespace wayfrel
