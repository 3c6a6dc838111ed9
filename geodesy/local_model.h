#pragma once

#include <optional>

#include "four_parameter.h"
#include "height_fit.h"

namespace wayfrel {

// What a site calibration adds after a system's projection (and after any
// 3/7-parameter part): a four-parameter part from the projected grid to the
// local grid, and a height fit of the anomaly over the local grid. Either may
// be absent. geodesy/transformation's Transformer applies it.
struct LocalModel {
    std::optional<FourParameters> plane;
    std::optional<HeightFit> height;

    bool operator==(const LocalModel&) const = default;
};

}  // namespace wayfrel
