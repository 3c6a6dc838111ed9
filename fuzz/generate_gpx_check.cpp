// The Generate-GPX run on any list text, parameter texts and coordinate
// system: either a stop with a message, or a well-formed document whose
// coordinates lie in range; and the cleaned list it leaves is a fixed point.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cmath>
#include <string>
#include <variant>

#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "run/generate_gpx.h"

namespace wayfrel::fuzz::generate_gpx {
namespace {

double Attribute(xmlNode* node, const char* name, const std::string& context) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    WAYFREL_REQUIRE(value != nullptr, context + " without " + name);
    const std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    double number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    WAYFREL_REQUIRE(ec == std::errc() && end == text.data() + text.size() && std::isfinite(number),
                    context + " " + name + "=\"" + text + "\"");
    return number;
}

// Every waypoint and route point, wherever it stands.
void CheckPoints(xmlNode* node, int& waypoints, int& routePoints, const std::string& context) {
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            const std::string name(reinterpret_cast<const char*>(node->name));
            if (name == "wpt" || name == "rtept") {
                (name == "wpt" ? waypoints : routePoints)++;
                const double lat = Attribute(node, "lat", context);
                const double lon = Attribute(node, "lon", context);
                // Converted longitudes lie above -180, but one a hair above it
                // is written "-180.000000": the texts span the closed range.
                WAYFREL_REQUIRE(lat >= -90 && lat <= 90, context + " lat " + Show(lat));
                WAYFREL_REQUIRE(lon >= -180 && lon <= 180, context + " lon " + Show(lon));
            }
        }
        CheckPoints(node->children, waypoints, routePoints, context);
    }
}

void CheckDocument(const std::string& document, bool mayBeMalformed, const std::string& context) {
    static const bool initialised = (xmlInitParser(), true);
    (void)initialised;
    xmlDoc* doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "run.gpx",
                                nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr && mayBeMalformed) {
        return;
    }
    WAYFREL_REQUIRE(doc != nullptr, context + " gave a document that is not well-formed:\n" +
                                        document.substr(0, 2000));
    int waypoints = 0, routePoints = 0;
    CheckPoints(xmlDocGetRootElement(doc), waypoints, routePoints, context);
    xmlFreeDoc(doc);
    WAYFREL_REQUIRE(waypoints == routePoints && waypoints > 0, context);
}

}  // namespace

int Check(const uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    GenerateGpxInput input;
    const uint8_t system = in.Byte() % 3;
    input.system = system == 0   ? Datum::kBeijing1954
                   : system == 1 ? Datum::kXian1980
                                 : Datum::kWgs84;
    input.lo = in.Text(24);
    input.dx = in.Text(24);
    input.dy = in.Text(24);
    input.dz = in.Text(24);
    input.h = in.Text(24);
    input.listText = in.Rest();
    const std::string context = "system " + std::to_string(system) + " Lo \"" + input.lo +
                                "\" DX \"" + input.dx + "\" DY \"" + input.dy + "\" DZ \"" +
                                input.dz + "\" H \"" + input.h + "\"";

    const GenerateGpxResult result = GenerateGpx(input);
    if (const auto* stop = std::get_if<GenerateGpxStop>(&result)) {
        WAYFREL_REQUIRE(!stop->message.empty(), context);
        return 0;
    }
    const auto& output = std::get<GenerateGpxOutput>(result);
    const std::string& document =
        output.document;
    // The run is given UTF-8; other bytes are outside its contract. Characters
    // XML forbids (a NUL, a control character) are within it: names replace
    // them, so the document must still be well-formed.
    CheckDocument(document, !IsUtf8(input.listText), context);

    // The list it leaves behind converts again, unchanged.
    GenerateGpxInput again = input;
    again.listText = output.cleanedList;
    const GenerateGpxResult second = GenerateGpx(again);
    const auto* secondOutput = std::get_if<GenerateGpxOutput>(&second);
    WAYFREL_REQUIRE(secondOutput != nullptr, context + " cleaned list stopped a second run");
    WAYFREL_REQUIRE(secondOutput->cleanedList == output.cleanedList,
                    context + " cleaned list changed on a second run");
    return 0;
}

}  // namespace wayfrel::fuzz::generate_gpx
