/*
 * Builds the CSV text of a finished run's points: the heading, then for each point its name
 * (quoted only when needed) and its latitude and longitude from the GPX document's number writers,
 * each row closed with CR LF.
 */
#include "formats/csv_document.h"

#include <string_view>

#include "formats/gpx_document.h"

namespace wayfrel {
namespace {

constexpr std::string_view kHeading =
    "\xEF\xBB\xBF"
    "name,latitude,longitude\r\n";

bool NeedsQuotes(std::string_view name) {
    return name.find_first_of(",\"\r\n") != std::string_view::npos ||
           (!name.empty() && (name.front() == ' ' || name.back() == ' '));
}

void AppendField(std::string& out, std::string_view name) {
    if (!NeedsQuotes(name)) {
        out += name;
        return;
    }
    out += '"';
    // Each quotation mark is written twice inside the quoted field, so a name K1" becomes "K1""".
    for (const char c : name) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

}  // namespace

std::string CsvDocument(const ConvertedPoints& run) {
    std::string out;
    // About 30 bytes of numbers per row, plus the whole cleaned list as an upper bound on the
    // names.
    out.reserve(kHeading.size() + run.points.size() * 30 + run.cleanedList.size());
    out += kHeading;
    for (const RunPoint& point : run.points) {
        AppendField(out, run.name(point));
        out += ',';
        AppendCoordinate(out, point.latitude);
        out += ',';
        AppendLongitude(out, point.longitude);
        out += "\r\n";
    }
    return out;
}

}  // namespace wayfrel
