#pragma once

// A submission file (坐标报盘) written from parcels surveyors have as point
// lists or polygons.

#include <string>
#include <vector>

#include "formats/parcel_file.h"

namespace wayfrel {

struct NewParcelCorner {
    std::string name;
    double x = 0.0;  // northing, m
    double y = 0.0;  // easting without the zone number, m
};

struct NewParcel {
    std::string id;    // 地块编号
    std::string name;  // 地块名称
    // Ring 1 (the outer boundary) first, then the holes; each without a
    // repeated closing corner.
    std::vector<std::vector<NewParcelCorner>> rings;
    // The parcel line's fields from 图幅号 (the 6th) on, as far as given;
    // the layout's others are left empty.
    std::vector<std::string> more;
};

// What authorities vary.
struct ParcelLayout {
    int fields = 9;       // 9, 12 or 13 fields on a parcel line
    bool zoneInY = true;  // the zone number in front of Y
    bool closing = true;  // each ring repeats its first corner at the end
    std::string date;     // 数据产生日期, YYYY-MM-DD
};

// The file: the header for `system`, then per parcel its line (界址点数 = its
// point lines, 地块面积 the plane area in 公顷 to 4 decimals, 记录图形属性 面,
// the other fields empty) and its corners (X and Y to the millimetre), CR LF
// line ends, UTF-8. Names lose any "," (it would split the field).
std::string MakeParcelFileText(const ParcelSystem& system, const std::vector<NewParcel>& parcels,
                               const ParcelLayout& layout);

}  // namespace wayfrel
