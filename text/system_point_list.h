#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "geodesy/system_projection.h"

namespace wayfrel {

// One point of a list in a system's own form (SystemPoint: plane X northing,
// Y easting; geographic B latitude, L longitude in decimal degrees).
struct SystemListPoint {
    std::string name;  // UTF-8
    SystemPoint point;
    std::size_t line = 0;             // 1-based
    bool hasHeight = false;           // H was given (else point.h is 0)
    std::vector<std::string> fields;  // the line's fields as read, for the checks' messages
};

struct SystemListError {
    std::size_t line = 0;
    std::string message;  // Chinese, "第N行…", naming the field and its text
};

// Reads a point list for a system, with the separators and heading rule of the
// common-point list (SplitCommonPointLine):
//  - plane:      name,X,Y[,H], or CASS name,,Y,X[,H] (second field empty);
//  - geographic: name,B,L[,H] with B and L in decimal degrees or d°m′s″
//    (ReadDegreesField), B within −90…90, L within −180…360.
// Numbers through ReadNumberField ("." whatever the locale). H defaults to 0.
// An empty list is an error (line 0).
std::variant<std::vector<SystemListPoint>, SystemListError> ReadSystemPointList(
    std::string_view text, bool geographic);

// The three coordinate fields of one side (X,Y,H or B,L,H) at `fields`, for
// the common-point list of two systems; the Chinese reason on failure.
std::variant<SystemPoint, std::string> ReadSystemSide(std::span<const std::string> fields,
                                                      bool geographic);

}  // namespace wayfrel
