#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "run/generate_gpx.h"

namespace wayfrel::testing_support {

// The finished run of a WGS-84 list with the default parameters (a stop
// fails the test).
inline GenerateGpxOutput Wgs84RunOf(std::string list) {
    GenerateGpxInput input;
    input.listText = std::move(list);
    input.system = Datum::kWgs84;
    GenerateGpxResult result = GenerateGpx(input);
    EXPECT_TRUE(std::holds_alternative<GenerateGpxOutput>(result));
    return std::get<GenerateGpxOutput>(std::move(result));
}

}  // namespace wayfrel::testing_support
