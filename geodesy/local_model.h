#pragma once

#include <optional>

#include "four_parameter.h"
#include "geoid_grid.h"
#include "height_fit.h"

namespace wayfrel {

// What a site calibration adds after a system's projection (and after any
// 3/7-parameter part): a four-parameter part from the projected grid to the
// local grid, and a height fit of the anomaly over the local grid. Either may
// be absent, and a geoid model may lie under the height fit.
// geodesy/transformation's Transformer applies it.
struct LocalModel {
    std::optional<FourParameters> plane;
    std::optional<HeightFit> height;
    // A geoid model under the fit (remove-restore): H = h − ζ_geoid − ζ_fit,
    // ζ_geoid at the grid point's WGS-84 latitude and longitude.
    GeoidModel geoid = {};

    bool operator==(const LocalModel&) const = default;
};

}  // namespace wayfrel
