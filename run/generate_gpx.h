#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/converted_points.h"
#include "geodesy/coordinate_system.h"
#include "geodesy/datum_table.h"
#include "geodesy/source_point.h"
#include "run/run_defaults.h"
#include "run/stop_cause.h"

namespace wayfrel {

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
    Datum system = Datum::kBeijing1954;
    // A defined coordinate system (a saved one: its own ellipsoid, meridian,
    // k0, false easting and northing, projection height and shift to WGS-84)
    // in place of `system`, Lo and the shift texts, which it leaves unused
    // (they are still read, so keep them numbers). The list is then in the
    // system's own form (plane X,Y, the zone number in front of Y when the
    // system writes one, or geographic B,L); `h` stays every point's height.
    std::optional<CoordinateSystem> defined = {};
    // Points already read (a sheet's, by its headings) in place of listText:
    // the run takes them as they are, with the list's checks, and a stop names
    // a point's row (GenerateGpxStop::inputLine).
    std::optional<std::vector<SourcePoint>> points = {};
};

// A finished run: the points and the GPX document (lines joined by CR LF, no
// line break at the end), what a save writes.
struct GenerateGpxOutput : ConvertedPoints {
    std::string document;
    Datum system = Datum::kBeijing1954;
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
