#pragma once

#include <cstddef>
#include <string>
#include <variant>

namespace wayfrel {

// The coordinate system of the point list.
enum class CoordinateSystem { Beijing54, Xian80, Wgs84 };

// Everything one Generate-GPX run reads: the point-list text and the five
// parameter texts exactly as typed (UTF-8), and the coordinate system.
struct GenerateGpxInput {
    std::string listText;
    std::string lo = "111";
    std::string dx = "-6";
    std::string dy = "-110";
    std::string dz = "-48";
    std::string h = "2600";
    CoordinateSystem system = CoordinateSystem::Beijing54;
};

// A finished run: what goes into the point list box, the output box and the
// large-document holder.
struct GenerateGpxOutput {
    std::string cleanedList;
    std::string outputBoxText;
    std::string holderText;
};

// A run that stopped: no document. `message` names the cause and quotes the
// line in the interface language. `listSoFar` is the list text as far as the
// run got (normalised, or cleaned); `shownLine` is the 1-based line number in
// that text, `inputLine` the 1-based line number in the text given (0 when the
// stop concerns no line).
struct GenerateGpxStop {
    std::string message;
    std::string lineText;
    std::size_t shownLine = 0;
    std::size_t inputLine = 0;
    std::string listSoFar;
};

using GenerateGpxResult = std::variant<GenerateGpxOutput, GenerateGpxStop>;

GenerateGpxResult GenerateGpx(const GenerateGpxInput& input);

}  // namespace wayfrel
