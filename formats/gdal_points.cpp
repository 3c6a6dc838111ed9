/*
 * Reads the point features of one layer of a Shapefile, GeoPackage or GeoJSON file through GDAL
 * and returns them in WGS-84, or a Chinese message naming the file, layer and feature that stopped
 * the reading. The dataset is opened with only those three drivers, and a Shapefile whose .dbf
 * names no encoding is reopened so its names arrive as bytes. The layer's spatial reference is
 * checked for a known ellipsoid and a geographic or transverse Mercator form, and one OGR
 * transformation to WGS-84 then moves each feature.
 */
#include "formats/gdal_points.h"

#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string_view>

#include "formats/gdal_file_check.h"
#include "formats/gdal_start.h"

namespace wayfrel {
namespace {

// Lowers ASCII letters only; the unsigned char cast keeps the bytes of UTF-8 Chinese names out of
// tolower's negative-value range, and they pass unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool OneOf(const std::string& text, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), text) != names.end();
}

// The index of the first field whose name is one of `names` (any ASCII
// case), and of a type `accept` takes; -1 when there is none.
template <typename Accept>
int FieldNamed(OGRFeatureDefn& definition, std::initializer_list<std::string_view> names,
               Accept accept) {
    // Fields are tried in layer order, so with fields ID, Name, 点号 the name comes from Name (index
    // 1), whatever order `names` has.
    for (int i = 0; i < definition.GetFieldCount(); ++i) {
        OGRFieldDefn* field = definition.GetFieldDefn(i);
        if (OneOf(Lower(field->GetNameRef()), names) && accept(field->GetType())) {
            return i;
        }
    }
    return -1;
}

// Whether `a` (m) is the semi-major axis of Krassovsky (Beijing-1954), IAG-75
// (Xi'an-1980) or GRS80/WGS-84 (CGCS2000, WGS-84).
bool BuiltInEllipsoid(double a) {
    // Only the semi-major axis is checked, within 1 cm; GRS80 and WGS-84 share 6378137 m, so
    // either passes.
    for (const double known : {6378245.0, 6378140.0, 6378137.0}) {
        if (std::fabs(a - known) < 0.01) {
            return true;
        }
    }
    return false;
}

std::string FileName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

bool IsGisPointFile(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    return OneOf(Lower(path.substr(dot + 1)), {"shp", "gpkg", "geojson", "json"});
}

std::variant<std::vector<GisInputPoint>, std::string> ReadGisPoints(
    const std::string& path, const std::optional<std::string>& layerName, double assumedHeight,
    bool* asGiven) {
    // GDAL is started before any call into it, its errors are kept quiet and the last one is
    // cleared, so a message read below comes from this reading.
    StartGdal();
    const QuietGdalErrors quiet;
    CPLErrorReset();
    const std::string shown = FileName(path);
    const char* drivers[] = {"ESRI Shapefile", "GPKG", "GeoJSON", nullptr};
    std::unique_ptr<GDALDataset> dataset(GDALDataset::Open(
        path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr));
    // A .dbf that names no encoding (no .cpg, no code page byte): GDAL would
    // take it as Latin-1; its names are read as bytes and recognised as point
    // lists are (UTF-8 when valid, else GB18030).
    bool rawNames = false;
    if (dataset && dataset->GetDriver() != nullptr &&
        std::string_view(dataset->GetDriver()->GetDescription()) == "ESRI Shapefile" &&
        dataset->GetLayerCount() > 0) {
        OGRLayer* first = dataset->GetLayer(0);
        // These are the .cpg value and the encoding from the .dbf's code page byte; when both are
        // unset or empty, an empty ENCODING open option reopens the file with field bytes
        // unrecoded.
        const char* cpg = first->GetMetadataItem("CPG_VALUE", "SHAPEFILE");
        const char* ldid = first->GetMetadataItem("ENCODING_FROM_LDID", "SHAPEFILE");
        if ((cpg == nullptr || *cpg == '\0') && (ldid == nullptr || *ldid == '\0')) {
            const char* raw[] = {"ENCODING=", nullptr};
            dataset.reset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                            drivers, raw, nullptr));
            rawNames = true;
        }
    }
    if (!dataset) {
        // NotAFileReason's answer takes precedence over GDAL's message; an empty GDAL message
        // gives the generic text.
        if (const auto reason = NotAFileReason(path)) {
            return "无法读取“" + shown + "”：" + *reason;
        }
        const std::string reason = CPLGetLastErrorMsg();
        return "无法读取“" + shown + "”：" +
               (reason.empty() ? "不是有效的Shapefile、GeoPackage或GeoJSON文件" : reason);
    }
    OGRLayer* layer = nullptr;
    if (layerName) {
        layer = dataset->GetLayerByName(layerName->c_str());
        if (layer == nullptr) {
            return "“" + shown + "”中没有名为“" + *layerName + "”的图层";
        }
    } else if (dataset->GetLayerCount() > 0) {
        layer = dataset->GetLayer(0);
    }
    if (layer == nullptr) {
        return "“" + shown + "”中没有图层";
    }
    const std::string where = "“" + shown + "”图层“" + layer->GetName() + "”";
    const OGRSpatialReference* declared = layer->GetSpatialRef();
    // The unmoved reading applies only when the caller passes `asGiven` and the layer declares
    // nothing; without `asGiven`, a missing system is refused below.
    const bool raw = declared == nullptr && asGiven != nullptr;
    if (asGiven != nullptr) {
        *asGiven = raw;
    }
    OGRSpatialReference source;
    std::unique_ptr<OGRCoordinateTransformation> transformation;
    std::string named = "（无名称）";
    if (!raw) {
        if (declared == nullptr) {
            return where +
                   "没有坐标系（Shapefile缺少.prj文件），无法换算到WGS-"
                   "84：请在GIS程序中为它指定坐标系";
        }
        // This is a copy, so setting the axis order leaves the layer's reference unchanged;
        // traditional GIS order puts easting or longitude in x.
        source = *declared;
        source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        const char* crsName = source.GetName();
        named = crsName != nullptr ? crsName : "（无名称）";
        const char* projection = source.GetAttrValue("PROJECTION");
        OGRErr axisError = OGRERR_NONE;
        // A layer is accepted when its semi-major axis is known and read without error and it is
        // either geographic or a transverse Mercator projection. A Web Mercator layer on WGS-84
        // passes the ellipsoid test but is refused.
        const bool usable =
            BuiltInEllipsoid(source.GetSemiMajor(&axisError)) && axisError == OGRERR_NONE &&
            (source.IsGeographic() || (source.IsProjected() && projection != nullptr &&
                                       std::string_view(projection) == SRS_PT_TRANSVERSE_MERCATOR));
        if (!usable) {
            return where + "的坐标系“" + named +
                   "”不是WGS-84，也不是北京54、西安80、CGCS2000的经纬度或高斯-克吕格坐标系，"
                   "不予换算";
        }
        OGRSpatialReference wgs84;
        wgs84.SetWellKnownGeogCS("WGS84");
        wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        transformation.reset(OGRCreateCoordinateTransformation(&source, &wgs84));
        if (!transformation) {
            return where + "的坐标系“" + named + "”无法换算到WGS-84：" + CPLGetLastErrorMsg();
        }
    }

    OGRFeatureDefn& definition = *layer->GetLayerDefn();
    const int nameField = FieldNamed(definition, {"name", "点名", "名称", "点号", "编号"},
                                     [](OGRFieldType) { return true; });
    // Only numeric fields count as height, so a text field named h is passed over.
    const int heightField =
        FieldNamed(definition, {"h", "height", "ele", "elevation", "高程"}, [](OGRFieldType type) {
            return type == OFTReal || type == OFTInteger || type == OFTInteger64;
        });
    std::vector<GisInputPoint> points;
    // `number` counts every feature read, skipped lines included, so feature numbers and default
    // names such as P3 follow the layer's own order.
    std::size_t number = 0;
    std::size_t lines = 0;
    layer->ResetReading();
    for (auto& feature : *layer) {
        ++number;
        GisInputPoint point;
        point.feature = number;
        if (nameField >= 0 && feature->IsFieldSetAndNotNull(nameField)) {
            point.name = feature->GetFieldAsString(nameField);
            // Only names read as raw bytes that are not already valid UTF-8 are recoded from
            // GB18030; a failed recode or an invalid result stops the reading.
            if (rawNames && !CPLIsUTF8(point.name.c_str(), -1)) {
                char* recoded = CPLRecode(point.name.c_str(), "GB18030", CPL_ENC_UTF8);
                point.name = recoded != nullptr ? recoded : "";
                CPLFree(recoded);
                if (point.name.empty() || !CPLIsUTF8(point.name.c_str(), -1)) {
                    return where + "第" + std::to_string(number) +
                           "个要素的点名既不是UTF-8也不是GBK：请在.shp旁放一个写明编码的.cpg文件"
                           "（如“936”或“UTF-8”）";
                }
            }
        }
        if (point.name.empty()) {
            point.name = "P" + std::to_string(number);
        }
        const std::string which =
            where + "第" + std::to_string(number) + "个要素（“" + point.name + "”）";
        const OGRGeometry* geometry = feature->GetGeometryRef();
        if (geometry == nullptr) {
            return which + "没有点位";
        }
        // wkbFlatten drops the Z and M flags, so a 3D point compares equal to wkbPoint.
        const OGRwkbGeometryType type = wkbFlatten(geometry->getGeometryType());
        if (type == wkbLineString || type == wkbMultiLineString) {
            ++lines;
            continue;
        }
        // A multipoint is taken only with exactly one part; two parts, or any other geometry, are
        // refused by type name.
        const OGRPoint* at = nullptr;
        if (type == wkbPoint) {
            at = geometry->toPoint();
        } else if (type == wkbMultiPoint && geometry->toMultiPoint()->getNumGeometries() == 1) {
            at = geometry->toMultiPoint()->getGeometryRef(0);
        } else {
            return which + "不是点，而是" + OGRGeometryTypeToName(geometry->getGeometryType());
        }
        if (at->IsEmpty()) {
            return which + "没有点位（空的点）";
        }
        double x = at->getX();
        double y = at->getY();
        // The height moves with the point: a shift's horizontal part depends on it.
        std::optional<double> h;
        if (at->Is3D()) {
            h = at->getZ();
        } else if (heightField >= 0 && feature->IsFieldSetAndNotNull(heightField)) {
            h = feature->GetFieldAsDouble(heightField);
        }
        // `z` is the height the transform uses: the Z coordinate first, then the height field,
        // else `assumedHeight`.
        double z = h.value_or(assumedHeight);
        // In the unmoved reading there is no transform and no range check, and `height` stays
        // unset when the feature has none rather than taking `assumedHeight`.
        if (raw) {
            if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
                return which + "的坐标不是有限的数";
            }
            point.longitude = x;
            point.latitude = y;
            point.height = h;
            points.push_back(std::move(point));
            continue;
        }
        // Inputs are checked before the transform and results after it, together with the ranges
        // |latitude| ≤ 90 and |longitude| ≤ 180.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) ||
            !transformation->Transform(1, &x, &y, &z) || !std::isfinite(x) || !std::isfinite(y) ||
            !std::isfinite(z) || std::fabs(y) > 90.0 || std::fabs(x) > 180.0) {
            return which + "的坐标无法从“" + named + "”换算到WGS-84";
        }
        point.longitude = x;
        point.latitude = y;
        // The moved height is kept only when the feature had one; an assumed height served the
        // horizontal shift alone.
        if (h) {
            point.height = z;
        }
        points.push_back(std::move(point));
    }
    // A layer holding only lines is an error, while an empty layer returns an empty list.
    if (points.empty() && lines > 0) {
        return where + "中只有线要素，没有点";
    }
    return points;
}

}  // namespace wayfrel
