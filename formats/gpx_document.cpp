#include "formats/gpx_document.h"

#include <array>
#include <cstring>
#include <utility>

#include "formats/fixed6.h"

namespace wayfrel {

const std::string_view kGpxHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
    "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"MapSource 6.5\" version=\"1.1\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation =\"http://www.topografix.com/GPX/1/1 "
    "http://www.topografix.com/GPX/1/1/gpx.xsd\">";

const std::string_view kGpxMetadata =
    "<metadata><link href=\"http://www.garmin.com\"><text>Garmin International</text></link>"
    "<time>2009-03-31T08:56:16Z</time>"
    "<bounds maxlat=\"00.000000\" maxlon=\"000.000000\" minlat=\"00.000000\" "
    "minlon=\"000.000000\"/></metadata>";

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kWaypointStart = "<wpt";
constexpr std::string_view kWaypointEnd = "</wpt>";
constexpr std::string_view kRoutePointStart = "<rtept";
constexpr std::string_view kRoutePointEnd = "</rtept>";
constexpr std::string_view kLat = " lat=\"";
constexpr std::string_view kLon = "\" lon=\"";
constexpr std::string_view kNameStart = "\"><name>";
constexpr std::string_view kNameEnd = "</name><sym>Waypiont</sym>";
constexpr std::string_view kWaypointTail = "</name><sym>Waypiont</sym></wpt>\r\n";
constexpr std::string_view kRoutePointTail = "</rtept>\r\n";
constexpr std::string_view kRouteStart = "<rte><name>";
constexpr std::string_view kRouteTo = " TO ";
constexpr std::string_view kRouteNameEnd = "</name>";
constexpr std::string_view kTail = "</rte></gpx>";

// A waypoint line without its name and coordinate texts.
constexpr std::size_t kWaypointFixed = kWaypointStart.size() + kLat.size() + kLon.size() +
                                       kNameStart.size() + kNameEnd.size() + kWaypointEnd.size() +
                                       kCrLf.size();
// Coordinate texts stay below this for latitudes and folded longitudes.
constexpr std::size_t kCoordinateRoom = 22;

}  // namespace

namespace {

constexpr std::size_t kAnyCoordinate = kFixed6Room;

char* Put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* PutCoordinate(char* out, double degrees) {
    return WriteFixed6(out, degrees);
}

char* PutLongitude(char* out, double degrees) {
    char* end = PutCoordinate(out, degrees);
    if (std::string_view(out, end - out) == "180.000000") {
        std::memmove(out + 1, out, end - out);
        *out = '-';
        ++end;
    }
    return end;
}

}  // namespace

void AppendCoordinate(std::string& out, double degrees) {
    char buffer[kAnyCoordinate];
    out.append(buffer, PutCoordinate(buffer, degrees));
}

void AppendLongitude(std::string& out, double degrees) {
    char buffer[kAnyCoordinate + 1];
    out.append(buffer, PutLongitude(buffer, degrees));
}

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// U+FFFE and U+FFFF, which XML does not allow either.
bool IsNonCharacterAt(std::string_view text, std::size_t i) {
    return text.substr(i, 2) == "\xEF\xBF" && i + 2 < text.size() &&
           (text[i + 2] == '\xBE' || text[i + 2] == '\xBF');
}

// The bytes that may need rewriting, so that ordinary text takes one look-up
// per byte: "&", "<", ">", the controls and 0xEF, the lead byte of
// U+FFFE and U+FFFF.
constexpr std::array<bool, 256> kMayNeedRewriting = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[c] = true;
    }
    for (const unsigned char c : {'&', '<', '>', '\xEF'}) {
        table[c] = true;
    }
    return table;
}();

bool NeedsRewriting(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    return kMayNeedRewriting[c] && (c != 0xEF || IsNonCharacterAt(text, i));
}

}  // namespace

void AppendName(std::string& out, std::string_view name) {
    std::size_t i = 0;
    while (i < name.size()) {
        std::size_t plain = i;
        while (plain < name.size() && !NeedsRewriting(name, plain)) {
            ++plain;
        }
        out.append(name, i, plain - i);
        if (plain == name.size()) {
            break;
        }
        i = plain + 1;
        switch (name[plain]) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                // Control characters and non-characters have no place in XML
                // text, not even as character references.
                out += kReplacementCharacter;
                if (name[plain] == '\xEF') {
                    i = plain + 3;
                }
        }
    }
}

GpxDocumentBuilder::GpxDocumentBuilder(std::size_t expectedPoints, std::size_t nameBytes) {
    // Room for the waypoints and the route points, so that Finish rarely needs
    // to grow the text again.
    const std::size_t perPoint = 2 * (kWaypointFixed + kCoordinateRoom) + 4;
    text_.reserve(kGpxHeader.size() + kGpxMetadata.size() + 2 * kCrLf.size() +
                  expectedPoints * perPoint + 2 * nameBytes + 256);
    text_ += kGpxHeader;
    text_ += kCrLf;
    text_ += kGpxMetadata;
    text_ += kCrLf;
    waypointsBegin_ = text_.size();
}

void GpxDocumentBuilder::AddPoint(double latitude, double longitude, std::string_view name) {
    // The part before the name goes in one append: besides the conversion,
    // most of a point's cost is per-append overhead.
    char start[kWaypointStart.size() + kLat.size() + kLon.size() + kNameStart.size() +
               2 * kAnyCoordinate + 1];
    char* end = Put(start, kWaypointStart);
    end = Put(end, kLat);
    end = PutCoordinate(end, latitude);
    end = Put(end, kLon);
    end = PutLongitude(end, longitude);
    end = Put(end, kNameStart);
    text_.append(start, end);
    AppendName(text_, name);
    text_ += kWaypointTail;
    ++points_;
}

std::string GpxDocumentBuilder::Finish(std::string_view firstName, std::string_view lastName) && {
    const std::size_t waypointsEnd = text_.size();
    const std::size_t growth = kRoutePointStart.size() - kWaypointStart.size() +
                               kRoutePointEnd.size() - kWaypointEnd.size();
    text_.reserve(waypointsEnd + kRouteStart.size() + 5 * (firstName.size() + lastName.size()) +
                  kRouteTo.size() + kRouteNameEnd.size() + kCrLf.size() +
                  (waypointsEnd - waypointsBegin_) + points_ * growth + kTail.size());
    text_ += kRouteStart;
    AppendName(text_, firstName);
    text_ += kRouteTo;
    AppendName(text_, lastName);
    text_ += kRouteNameEnd;
    text_ += kCrLf;

    // Each waypoint line is "<wpt" + attributes, name and symbol + "</wpt>" CR LF;
    // its route point has the same middle. Names hold no CR LF.
    std::size_t line = waypointsBegin_;
    while (line < waypointsEnd) {
        const std::size_t lineEnd = text_.find(kCrLf, line);
        const std::size_t middle = line + kWaypointStart.size();
        const std::size_t middleSize = lineEnd - kWaypointEnd.size() - middle;
        text_ += kRoutePointStart;
        text_.append(text_, middle, middleSize);
        text_ += kRoutePointTail;
        line = lineEnd + kCrLf.size();
    }
    text_ += kTail;
    return std::move(text_);
}

}  // namespace wayfrel
