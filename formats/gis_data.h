#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The GDAL-backed formats' plain data: what a point is, which formats there
// are, what a written file is. No GDAL and no coordinate-system type here, so
// that any layer may name them.
namespace wayfrel {

// The formats GDAL writes for Wayfrel.
enum class GisFormat { kShapefile, kDxf, kXlsx, kGeoPackage, kGeoJson, kKmz };

// True for the formats that hold a coordinate system (Shapefile, GeoPackage,
// GeoJSON, KMZ); DXF and XLSX hold bare numbers.
inline bool CarriesCoordinateSystem(GisFormat format) {
    return format != GisFormat::kDxf && format != GisFormat::kXlsx;
}

// "shp", "dxf", "xlsx", "gpkg", "geojson", "kmz"; none for any other name.
std::optional<GisFormat> GisFormatNamed(std::string_view name);
// The file name extension, with its dot: ".shp" …
std::string_view ExtensionOf(GisFormat format);

// How a Shapefile's .dbf holds names: UTF-8 (.cpg "UTF-8") or GBK (.cpg
// "936", for older CAD and GIS programs). The other formats are UTF-8 by
// definition (DXF writes every non-ASCII character as \U+XXXX).
enum class NameEncoding { kUtf8, kGbk };

// One point: its name (UTF-8), its line number in the list, and its
// coordinates in the output system: plane x (northing) and y (easting, with
// the zone number when the system has one), or latitude and longitude
// (degrees); h its height (m).
struct GisPoint {
    std::string name;
    std::size_t line = 0;
    double x = 0.0;  // northing, or latitude
    double y = 0.0;  // easting, or longitude
    double h = 0.0;
};

// One file written: `suffix` goes after the output's base name (".shp",
// ".dbf", "_line.shp" …), `bytes` is its whole content.
struct GisFile {
    std::string suffix;
    std::string bytes;
};

// GDAL refused to write; the message is Chinese.
class GisWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// `kml` (a whole KML document) zipped as the single entry doc.kml: a KMZ
// that holds the same bytes. Throws GisWriteError.
std::string ZipKml(std::string_view kml);

}  // namespace wayfrel
