#pragma once

#include <string>

#include "run/generate_gpx.h"

namespace wayfrel {

// The coordinate system and shift of a Generate-GPX run in one Chinese line,
// the parameters as typed, for a present-day GPX's <metadata><desc>, e.g.
// "北京54（Beijing-1954）高斯-克吕格平面坐标，中央子午线Lo=111（度.分），
// 三参数 dx=-6 dy=-110 dz=-48 m，高程H=0 m，转换到WGS-84"; a defined system
// by its name and spelling.
std::string RunDescription(const GenerateGpxInput& input);

}  // namespace wayfrel
