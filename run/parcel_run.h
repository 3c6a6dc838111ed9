#pragma once

// The runs on a submission file (坐标报盘): its area table, and the file on
// another coordinate system.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "formats/parcel_file.h"
#include "formats/parcel_gpx.h"
#include "formats/parcel_review.h"
#include "geodesy/system_projection.h"
#include "geodesy/transformation.h"

namespace wayfrel {

struct ParcelAreaRow {
    std::string id;
    std::string name;
    std::size_t corners = 0;         // distinct corners of every ring
    std::optional<double> declared;  // 地块面积, 公顷
    ParcelAreas areas;               // m²
};

// One row per parcel. Throws ArithmeticError when a corner lies outside the
// projection's domain.
std::vector<ParcelAreaRow> ParcelAreaTable(const ParcelFile& file,
                                           const SystemProjection& projection);

// The table as text: a heading, one tab-separated row per parcel (m² to the
// millimetre², 公顷 to 4 decimals, 亩 to 4 decimals) and a 合计 row, CR LF.
std::string FormatParcelAreaTable(const std::vector<ParcelAreaRow>& rows);

// The file on `transformation`'s target: each point converted, the header's
// 坐标系, 几度分带 and 带号 rewritten, each declared area recomputed on the
// target (the ellipsoidal one when the declared figure was nearer to it,
// else the plane one), every other byte kept. The target must be a standard
// 3° or 6° zone of Beijing-1954, Xi'an-1980 or CGCS2000; its eastings carry
// the zone number when the file's did. The source must be the file's own
// system (datum and meridian). A Chinese message when it cannot be done.
std::variant<ParcelFile, std::string> TransformParcelFile(const ParcelFile& file,
                                                          Transformation transformation);

// Every ring's corners (without a repeated closing one) on WGS-84 through
// `system` (the file's, with the shift to WGS-84 it holds). Throws
// ArithmeticError for a corner outside the projection's domain.
std::vector<ParcelGpxRing> ParcelRingsOnWgs84(const ParcelFile& file,
                                              const CoordinateSystem& system);

}  // namespace wayfrel
