#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "gpx/run_defaults.h"

namespace wayfrel {

// The coordinate system of the point list.
enum class CoordinateSystem { Beijing54, Xian80, Wgs84, Cgcs2000 };

// The DatumCode of a system: "54", "80", "84" or "2000".
const char* DatumCodeOf(CoordinateSystem system);

// Everything one Generate-GPX run reads: the point-list text and the five
// parameter texts exactly as typed (UTF-8), the seven-parameter shift's
// rotations and scale (texts, "0" for the three-parameter shift), and the
// coordinate system.
struct GenerateGpxInput {
    std::string listText;
    std::string lo = std::string(kDefaultLo);
    std::string dx = std::string(kDefaultShift.dx);
    std::string dy = std::string(kDefaultShift.dy);
    std::string dz = std::string(kDefaultShift.dz);
    std::string h = std::string(kDefaultH);
    std::string rx = std::string(kDefaultRotationOrScale);  // arc-seconds
    std::string ry = std::string(kDefaultRotationOrScale);
    std::string rz = std::string(kDefaultRotationOrScale);
    std::string ppm = std::string(kDefaultRotationOrScale);  // parts per million
    CoordinateSystem system = CoordinateSystem::Beijing54;
};

// One converted point of a finished run, kept so that other writers and the
// preview need not run again: 48 bytes a point (48 MB for 1,000,000), the name
// a place in the cleaned list rather than a copy.
struct RunPoint {
    double latitude = 0.0;      // WGS-84, decimal degrees, as the document writes it
    double longitude = 0.0;     // folded to above -180 and up to 180
    double x = 0.0;             // the line's two numbers as typed: plane x (northing)
    double y = 0.0;             //   and y (easting), m; or for WGS-84 input B and L, degrees
    std::size_t nameBegin = 0;  // the name's bytes in cleanedList
    std::size_t nameSize = 0;
};

// A finished run: what goes into the point list box, the output box and the
// large-document holder. The document is in the output box for up to 381
// points; beyond that the output box holds kLongDocumentWarning and the holder
// the document.
struct GenerateGpxOutput {
    std::string cleanedList;
    std::string outputBoxText;
    std::string holderText;
    // The route's two names as the run read them (unescaped).
    std::string firstName;
    std::string lastName;
    CoordinateSystem system = CoordinateSystem::Beijing54;
    // Point i is line firstPointLine + i of cleanedList (1-based), in list
    // order: a heading line comes before the points.
    std::vector<RunPoint> points;
    std::size_t firstPointLine = 1;

    // The document whichever box holds it: what a save writes.
    const std::string& document() const { return holderText.empty() ? outputBoxText : holderText; }

    // A point's name as typed (UTF-8).
    std::string_view name(const RunPoint& point) const {
        return std::string_view(cleanedList).substr(point.nameBegin, point.nameSize);
    }
};

extern const char kLongDocumentWarning[];
constexpr std::size_t kMaxPointsInOutputBox = 381;

// Why a run stopped.
enum class StopCause {
    EmptyList,           // the list holds nothing but blanks, separators and line breaks
    NoComma,             // the whole list holds no separator
    NoPoints,            // the list holds a heading line and nothing else
    NoSeparator,         // a non-empty line holds no separator
    OneComma,            // a line holds only one separator
    ParameterNotNumber,  // one of Lo, dx, dy, dz, H, rx, ry, rz, ppm is not a number
    NotNumber,           // a coordinate field is not a whole number
    Implausible,         // a plane point's zone number, easting or X is impossible
    OutOfRange,          // a WGS-84 line's latitude or longitude is impossible
    NotConvertible,      // the conversion of a line failed (ArithmeticError)
};

// A run that stopped: no document. `message` names the cause and quotes the
// line (or the parameter text) in the interface language, counting lines as
// `shownLine` does. `listSoFar` is the list text as far as the run got
// (normalised, or cleaned); `shownLine` is the 1-based line number in that
// text, `inputLine` the 1-based line number in the text given (0 for both when
// the stop concerns no line). The window shows listSoFar and so names
// shownLine; `wayfrel convert` reads a file and names inputLine through
// StopMessage.
struct GenerateGpxStop {
    StopCause cause = StopCause::NoComma;
    std::string message;
    std::string lineText;   // the offending line, or the parameter's text
    std::string parameter;  // "Lo", "dx", "dy", "dz", "H", "rx", … for ParameterNotNumber
    std::string detail;     // for NotNumber and Implausible: the message after "第N行"
    std::size_t shownLine = 0;
    std::size_t inputLine = 0;
    std::string listSoFar;
};

using GenerateGpxResult = std::variant<GenerateGpxOutput, GenerateGpxStop>;

// How a run may use the machine. The defaults are what the windows use.
struct GenerateGpxOptions {
    // At most this many threads convert the points; 0 lets the run choose
    // (every core for long lists). The result is the same either way.
    unsigned maxThreads = 0;
};

// One run: normalise the list, clean it up, read the parameters, convert every
// line and build the document. Time and memory grow linearly with the list.
GenerateGpxResult GenerateGpx(const GenerateGpxInput& input,
                              const GenerateGpxOptions& options = {});

// The stop's message with its line named as line `lineNumber`.
std::string StopMessage(const GenerateGpxStop& stop, std::size_t lineNumber);

}  // namespace wayfrel
