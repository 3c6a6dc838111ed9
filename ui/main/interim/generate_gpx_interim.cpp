// TEMPORARY stand-in for gpx/generate_gpx.cpp; removed once the real core lands.
#include <charconv>
#include <cmath>
#include <vector>

#include "geodesy/arithmetic_error.h"
#include "geodesy/datum.h"
#include "gpx/generate_gpx.h"
#include "gpx/leading_number.h"

namespace wayfrel {
namespace {

// Scans left to right and builds a new string, so inserted text is never rescanned. Each pass of
// the caller's loop therefore sees only that pass's input.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t hit = s.find(from, pos);
        if (hit == std::string::npos)
            break;
        out.append(s, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
    }
    out.append(s, pos);
    s = std::move(out);
}

// to_chars writes no terminating null, so the string ends at r.ptr. Output is fixed-point with six
// decimals.
std::string Fixed6(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

// Only spaces are trimmed, not tabs. One leading '+' is dropped because from_chars rejects it, and
// the whole rest must parse. Example: " +12.5 " gives 12.5 and true; "12a" and an all-space text
// give false.
bool ReadNumber(const std::string& t, double& v) {
    std::size_t a = t.find_first_not_of(' ');
    std::size_t b = t.find_last_not_of(' ');
    if (a == std::string::npos)
        return false;
    std::string s = t.substr(a, b - a + 1);
    if (!s.empty() && s[0] == '+')
        s.erase(0, 1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

GenerateGpxResult GenerateGpx(const GenerateGpxInput& in) {
    std::string list = in.listText;
    // CRLF is replaced before a lone CR, so each line break becomes one newline rather than two.
    ReplaceAll(list, "\r\n", "\n");
    ReplaceAll(list, "\r", "\n");
    // Three-space and two-space runs are replaced before single spaces, so a run of up to three
    // spaces becomes one comma; four spaces become two. The full-width ，、；： are replaced as well.
    for (const char* sep : {"   ", "  ", " ", "\t", ";", ":", "，", "、", "；", "："}) {
        ReplaceAll(list, sep, ",");
    }
    // The text before the list's first comma names the start of the route.
    std::size_t firstComma = list.find(',');
    if (firstComma == std::string::npos) {
        return GenerateGpxStop{"列表中没有逗号", "", 0, 0, list};
    }
    std::string firstName = list.substr(0, firstComma);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // Empty lines are skipped, so they disappear from the cleaned text and from line numbering.
    // The loop ends when pos reaches size + 1.
    while (pos <= list.size()) {
        std::size_t nl = list.find('\n', pos);
        if (nl == std::string::npos)
            nl = list.size();
        if (nl > pos)
            lines.push_back(list.substr(pos, nl - pos));
        pos = nl + 1;
    }
    // The kept lines are rejoined with CRLF, and this text is returned with every outcome from
    // here on.
    std::string cleaned;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            cleaned += "\r\n";
        cleaned += lines[i];
    }
    double p[5];
    // p[0] is lo, p[1] to p[3] are dx, dy and dz, and p[4] is h, matching the argument order of
    // PlaneToWgs84.
    const std::string* texts[5] = {&in.lo, &in.dx, &in.dy, &in.dz, &in.h};
    for (int i = 0; i < 5; ++i) {
        if (!ReadNumber(*texts[i], p[i]))
            return GenerateGpxStop{"参数不是数字", "", 0, 0, cleaned};
    }
    std::string wpts, rtepts, name;
    // name, x and y persist across lines, so a line with no comma repeats the previous line's
    // point.
    double x = 0, y = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::size_t c1 = line.find(',');
        if (c1 != std::string::npos) {
            std::size_t c2 = line.find(',', c1 + 1);
            // A line with exactly one comma stops the run and reports its 1-based line number
            // twice.
            if (c2 == std::string::npos) {
                return GenerateGpxStop{"第" + std::to_string(i + 1) + "行只有一个逗号：" + line,
                                       line, i + 1, i + 1, cleaned};
            }
            name = line.substr(0, c1);
            x = LeadingNumber(std::string_view(line).substr(c1 + 1));
            y = LeadingNumber(std::string_view(line).substr(c2 + 1));
        }
        // On WGS-84 the two numbers are taken directly as B and L.
        double B = x, L = y;
        if (in.system != CoordinateSystem::Wgs84) {
            try {
                // Every system that is neither WGS-84 nor Beijing54 is passed as "80".
                PlaneToWgs84(x, y, B, L, p[0], p[4], p[1], p[2], p[3],
                             in.system == CoordinateSystem::Beijing54 ? "54" : "80");
            } catch (const ArithmeticError&) {
                return GenerateGpxStop{"换算失败", line, i + 1, i + 1, cleaned};
            }
        }
        // Longitudes over 180 are moved into range; for example, 190 becomes -170.
        if (L > 180)
            L -= 360;
        std::string attrs = " lat=\"" + Fixed6(B) + "\" lon=\"" + Fixed6(L) + "\"><name>" + name +
                            "</name><sym>Waypiont</sym>";
        // Each point is written both as a waypoint and as a route point. The route is named after
        // the first and last names.
        wpts += "<wpt" + attrs + "</wpt>\r\n";
        rtepts += "<rtept" + attrs + "</rtept>\r\n";
    }
    std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><gpx "
        "xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"MapSource 6.5\" version=\"1.1\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation "
        "=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\r\n"
        "<metadata><link href=\"http://www.garmin.com\"><text>Garmin "
        "International</text></link><time>2009-03-31T08:56:16Z</time><bounds "
        "maxlat=\"00.000000\" maxlon=\"000.000000\" minlat=\"00.000000\" "
        "minlon=\"000.000000\"/></metadata>\r\n" +
        wpts + "<rte><name>" + firstName + " TO " + name + "</name>\r\n" + rtepts + "</rte></gpx>";
    // This swaps single quotes for double quotes across the whole document, point names included.
    ReplaceAll(doc, "'", "\"");
    // Beyond 381 lines, the second field carries a notice in place of the document, which goes in
    // the third field instead.
    if (lines.size() > 381) {
        return GenerateGpxOutput{
            cleaned, "注意：数据量大于380个，text显示不出，请直接保存gpx文件，不影响结果！", doc};
    }
    return GenerateGpxOutput{cleaned, doc, ""};
}

}  // namespace wayfrel
