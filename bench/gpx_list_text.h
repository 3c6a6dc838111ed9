#pragma once

#include <cstddef>
#include <string>

namespace wayfrel::bench {

// A BJ-54 point list of `count` in-zone points, "P<i>,<x>,<y>" with
// millimetre decimals, lines joined by CR LF.
std::string InZoneListText(std::size_t count);

// A WGS-84 list of `count` points of the same spread, "P<i>,<B>,<L>" with
// seven decimals: the run without the geodetic conversion.
std::string Wgs84ListText(std::size_t count);

}  // namespace wayfrel::bench
