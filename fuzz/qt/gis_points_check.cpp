// The GIS point-layer reader on GeoJSON bytes (GDAL's parser, the layer's
// coordinate system, the features): any bytes either read or stop with a
// message naming the file; every point read has a name, its feature number
// (rising, from 1) and WGS-84 coordinates in range. The same bytes as polygons
// for parcels (on CGCS2000 zone 38): read or stopped by a message naming the
// file; every parcel read has an outer ring of at least 3 named corners.
#include <cpl_vsi.h>

#include <atomic>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "formats/gdal_parcels.h"
#include "formats/gdal_points.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/qt/qt_harnesses.h"

namespace wayfrel::fuzz::gis_points {

int Check(const uint8_t* data, std::size_t size) {
    static std::atomic<unsigned long> next{0};
    const std::string path = "/vsimem/fuzz_points_" + std::to_string(++next) + ".geojson";
    VSILFILE* file = VSIFileFromMemBuffer(path.c_str(), const_cast<GByte*>(data),
                                          static_cast<vsi_l_offset>(size), FALSE);
    if (file == nullptr) {
        return 0;
    }
    VSIFCloseL(file);
    const auto read = ReadGisPoints(path, std::nullopt);
    CoordinateSystem zone = StandardSystem(Datum::kCgcs2000);
    zone.projection = GaussKrugerProjection{};
    zone.projection->centralMeridian = 114.0;
    zone.projection->zoneWidth = 3;
    zone.projection->zoneNumber = 38;
    const auto parcels = ReadGisParcels(path, zone);
    VSIUnlink(path.c_str());
    if (const auto* message = std::get_if<std::string>(&parcels)) {
        WAYFREL_REQUIRE(message->find("fuzz_points_") != std::string::npos, *message);
    } else {
        for (const NewParcel& parcel : std::get<GisParcels>(parcels).parcels) {
            WAYFREL_REQUIRE(!parcel.rings.empty() && parcel.rings.front().size() >= 3, parcel.id);
            for (const auto& ring : parcel.rings) {
                for (const NewParcelCorner& corner : ring) {
                    WAYFREL_REQUIRE(!corner.name.empty() && std::isfinite(corner.x), parcel.id);
                }
            }
        }
    }
    if (const auto* message = std::get_if<std::string>(&read)) {
        WAYFREL_REQUIRE(message->find("fuzz_points_") != std::string::npos, *message);
        return 0;
    }
    std::size_t last = 0;
    for (const GisInputPoint& point : std::get<std::vector<GisInputPoint>>(read)) {
        WAYFREL_REQUIRE(!point.name.empty(), "");
        WAYFREL_REQUIRE(point.feature > last, point.name);
        last = point.feature;
        WAYFREL_REQUIRE(std::isfinite(point.latitude) && std::fabs(point.latitude) <= 90.0,
                        point.name);
        WAYFREL_REQUIRE(std::isfinite(point.longitude) && std::fabs(point.longitude) <= 180.0,
                        point.name);
        WAYFREL_REQUIRE(!point.height || std::isfinite(*point.height), point.name);
    }
    return 0;
}

}  // namespace wayfrel::fuzz::gis_points
