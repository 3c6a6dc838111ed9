/*
 * Builds the one-line Chinese description of a Generate-GPX run. A defined coordinate system is
 * told by its name, spelling, kind and H. Otherwise the datum's two names are given, and for a
 * plane datum the central meridian, the shift texts and H follow.
 */
#include "run/run_description.h"

#include "geodesy/datum_table.h"
#include "text/system_spelling.h"

namespace wayfrel {

std::string RunDescription(const GenerateGpxInput& input) {
    if (input.defined) {
        const CoordinateSystem& system = *input.defined;
        return "坐标系" + (system.name.empty() ? std::string() : "“" + system.name + "”") + "（" +
               PrintSystemSpelling(system) + "），" +
               (system.IsGeographic() ? "经纬度" : "高斯-克吕格平面坐标") + "，高程H=" + input.h +
               " m，转换到WGS-84";
    }
    const DatumInfo& datum = DatumInfoOf(input.system);
    std::string text(datum.chineseName);
    text += "（";
    text += datum.englishName;
    text += "）";
    // A geographic datum is not converted, so its line ends after H with 未换算 and names no target.
    if (!datum.plane) {
        return text + "经纬度，未换算，高程H=" + input.h + " m";
    }
    text += "高斯-克吕格平面坐标，中央子午线Lo=" + input.lo + "（度.分），";
    // The texts are compared, not their values: only when all four are exactly "0" is the shift
    // called 三参数 and the rotations left out.
    const bool seven = !(input.rx == "0" && input.ry == "0" && input.rz == "0" && input.ppm == "0");
    text += seven ? "七参数" : "三参数";
    text += " dx=" + input.dx + " dy=" + input.dy + " dz=" + input.dz + " m";
    if (seven) {
        text += " rx=" + input.rx + " ry=" + input.ry + " rz=" + input.rz + "″ ppm=" + input.ppm;
    }
    text += "，高程H=" + input.h + " m，转换到WGS-84";
    return text;
}

}  // namespace wayfrel
