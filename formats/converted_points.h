#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wayfrel {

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

// The points of a finished run, what every writer of WGS-84 points reads.
struct ConvertedPoints {
    std::string cleanedList;
    // The route's two names as the run read them (unescaped).
    std::string firstName;
    std::string lastName;
    // Point i is line firstPointLine + i of cleanedList (1-based), in list
    // order: a heading line comes before the points.
    std::vector<RunPoint> points;
    std::size_t firstPointLine = 1;
    // For points that came read rather than as list lines: each one's own
    // height, if it has one (empty for a list, whose lines hold them).
    std::vector<std::optional<double>> ownHeights;

    // A point's name as typed (UTF-8).
    std::string_view name(const RunPoint& point) const {
        return std::string_view(cleanedList).substr(point.nameBegin, point.nameSize);
    }
};

}  // namespace wayfrel
