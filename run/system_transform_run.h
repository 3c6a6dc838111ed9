#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "geodesy/transformation.h"
#include "text/system_point_list.h"

namespace wayfrel {

// The run of `wayfrel transform` and of the window 坐标转换: each point of a
// read list through the transformation's whole chain (Transformer: the
// shift, the four parameters, the height fit), forwards from its source to its
// target or, `backwards`, from the target (local) grid to the source.
// Accuracy: the chain's (a round trip closes under a micrometre).

struct SystemRunOutput {
    std::vector<SystemPoint> points;    // one per input point, in order
    std::vector<std::string> warnings;  // the height fit's hull, naming the point
};

// The checks convert makes (X and Y swapped, a CASS line, the easting's zone,
// the ranges) on each point of a national grid's input; a local grid, the
// target grid read backwards, has ranges of its own. The first refusal,
// "第N行…", or none.
std::optional<std::string> CheckSystemInput(std::span<const SystemListPoint> points,
                                            const Transformation& transformation, bool backwards);

// On failure the Chinese message: the point's line and name and why (its zone
// number is not `sourceName`'s, or it lies outside the system's range), or
// "坐标系无法使用：…" for a chain that cannot be built.
std::variant<SystemRunOutput, std::string> RunSystemTransformation(
    std::span<const SystemListPoint> points, const Transformation& transformation, bool backwards,
    std::string_view sourceName);

}  // namespace wayfrel
