#pragma once

#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "geodesy/cartesian.h"
#include "geodesy/gauss_inverse.h"
#include "geodesy/shift_model.h"
#include "geodesy/three_parameter_shift.h"

namespace wayfrel::samples {

inline std::string Fixed(double value, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

// Demonstration data for the common-point window (its screenshot and tests).

// Common points on Beijing-1954, central meridian 111°, over some 20 km around
// x 3 500 000, y 440 000, whose WGS-84 coordinates follow from `shift` exactly
// (latitude and longitude in decimal degrees to 10⁻¹⁰°, heights to 0.1 mm):
// lines "name<tab>X<tab>Y<tab>H<tab>B<tab>L<tab>H84". Point `moved` (0-based;
// none when negative) has its X typed `metres` too large afterwards, a blunder.
inline std::vector<std::string> SampleCommonPointLines(int count, const SevenParameters& shift,
                                                       int moved = -1, double metres = 20.0) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        // A spread that is no line: a rough ring of points with a centre one.
        const double x = 3500000.0 + 9000.0 * ((i * 7) % 5 - 2) + 1300.0 * (i % 3);
        const double y = 440000.0 + 8000.0 * ((i * 3) % 4 - 1.5) - 900.0 * (i % 2);
        const double H = 2500.0 + 37.0 * i;
        const Coord3 plane = GaussInverse(x, y, 111.0, "54");
        const Coord3 local = GeodeticToCartesian(plane.C1, plane.C2, H, "54");
        const Coord3 wgs = BursaWolfForward(local, shift);
        const Coord3 geodetic = CartesianToGeodetic(wgs.C1, wgs.C2, wgs.C3, "84");
        const double typedX = i == moved ? x + metres : x;
        // Appended piece by piece: GCC 12 warns falsely on "G" + std::string.
        std::string line = "G";
        line += std::to_string(i + 1);
        for (const std::string& field :
             {Fixed(typedX, 3), Fixed(y, 3), Fixed(H, 3),
              Fixed(PackedTextToDecimalDegrees(geodetic.C1), 10),
              Fixed(PackedTextToDecimalDegrees(geodetic.C2), 10), Fixed(geodetic.C3, 4)}) {
            line += '\t';
            line += field;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// A realistic seven-parameter shift from Beijing-1954 to WGS-84.
inline constexpr SevenParameters kSampleSeven{-15.2, -120.4, -40.6, 1.2, -0.8, 2.1, 3.5};

}  // namespace wayfrel::samples
