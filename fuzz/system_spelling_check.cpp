// The system spelling on any bytes: a system or SystemSpellingError, nothing
// else; a system that reads prints to a spelling that reads back to the same
// print, and it projects without fault or with ArithmeticError only.
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/system_projection.h"
#include "text/system_spelling.h"

namespace wayfrel::fuzz::system_spelling {

int Check(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CoordinateSystem system;
    try {
        system = ParseSystemSpelling(text);
    } catch (const SystemSpellingError& e) {
        WAYFREL_REQUIRE(std::string_view(e.what()).size() > 0, std::string(text));
        return 0;
    }
    const std::string printed = PrintSystemSpelling(system);
    std::string again;
    try {
        again = PrintSystemSpelling(ParseSystemSpelling(printed));
    } catch (const SystemSpellingError& e) {
        Fail("printed spelling refused", printed + ": " + e.what());
    }
    WAYFREL_REQUIRE(again == printed, printed + " → " + again);
    try {
        const SystemProjection projection(system);
        const SystemPoint p = projection.FromGeodetic({30.0, 114.0, 0.0});
        (void)projection.ToGeodetic(p);
    } catch (const ArithmeticError&) {
    }
    return 0;
}

}  // namespace wayfrel::fuzz::system_spelling
