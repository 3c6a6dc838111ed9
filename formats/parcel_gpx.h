#pragma once

// Parcels as GPX 1.1 for a handheld receiver: every corner a waypoint named
// "<地块编号>-<点号>", every ring a route through its corners and back to the
// first, named "<地块编号>" (the outer ring) or "<地块编号>-<圈号>" (a hole).

#include <string>
#include <vector>

namespace wayfrel {

struct ParcelGpxCorner {
    std::string name;       // 点号
    double latitude = 0.0;  // WGS-84, degrees
    double longitude = 0.0;
};

struct ParcelGpxRing {
    std::string parcel;                    // 地块编号
    int number = 1;                        // 圈号
    std::vector<ParcelGpxCorner> corners;  // without a repeated closing corner
};

// The document: a byte-order mark, CR LF line ends, six decimals (0.1 m),
// waypoints first, then the routes, as the schema orders them.
std::string ParcelGpx(const std::vector<ParcelGpxRing>& rings);

}  // namespace wayfrel
