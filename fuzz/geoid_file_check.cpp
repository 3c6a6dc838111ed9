// The GTX and GGF grid readers on any bytes: a grid that passes the layout
// check, or GeoidError; and every lookup on what reads is a value, outside or
// missing, never a read beyond the values.
#include <cmath>
#include <string>
#include <string_view>

#include "formats/geoid_file.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"

namespace wayfrel::fuzz::geoid_file {
namespace {

void Probe(const GeoidGrid& grid) {
    WAYFREL_REQUIRE(!GeoidGridProblem(grid), grid.name);
    for (double lat : {grid.south, grid.North(), 0.5 * (grid.south + grid.North()), -90.0, 90.0}) {
        for (double lon :
             {grid.west, grid.East(), 0.5 * (grid.west + grid.East()), -180.0, 180.0}) {
            const GeoidValue v = GeoidAt(grid, lat, lon);
            WAYFREL_REQUIRE(v.status != GeoidLookup::kValue || !std::isnan(v.zeta), grid.name);
        }
    }
}

}  // namespace

int Check(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (auto read : {ReadGtxGrid, ReadGgfGrid}) {
        try {
            Probe(read("fuzz", bytes));
        } catch (const GeoidError&) {
        }
    }
    return 0;
}

}  // namespace wayfrel::fuzz::geoid_file
