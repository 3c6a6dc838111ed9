/*
 * Builds the GIS files for one export inside a GdalMemoryFolder and hands back their bytes,
 * together with a warning about coordinate drift. WriteGisFiles starts GDAL and creates a Writer
 * over the export. Shapefile has its own path; every other format goes to Single, which creates
 * the dataset, adds a point layer whose fields follow the export's system, then the points and,
 * when there is one, the line. Every coordinate passes through Rounded, so attributes and geometry
 * hold the same printed digits. After the datasets close, Check or Warn compares the file's
 * coordinate system with the export's and fills the warning that WriteGisFiles copies out.
 */
#include "formats/gdal_writer.h"
#include "formats/gdal_memory_folder.h"

#include <cpl_conv.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>

#include "formats/gdal_crs.h"
#include "formats/gdal_dataset_create.h"
#include "formats/gdal_file_check.h"
#include "formats/gdal_placement.h"
#include "formats/gdal_start.h"
#include "geodesy/arithmetic_error.h"

namespace wayfrel {
namespace {

// One row of the format table: the enum value, the short name GisFormatNamed matches, the file
// extension, and the GDAL driver name passed to CreateGdalDataset.
struct FormatName {
    GisFormat format;
    std::string_view name;
    std::string_view extension;
    const char* driver;
};
// Both lookups below scan this table in order, so a name or format listed twice would resolve to
// its first row.
constexpr FormatName kFormats[] = {
    {GisFormat::kShapefile, "shp", ".shp", "ESRI Shapefile"},
    {GisFormat::kDxf, "dxf", ".dxf", "DXF"},
    {GisFormat::kXlsx, "xlsx", ".xlsx", "XLSX"},
    {GisFormat::kGeoPackage, "gpkg", ".gpkg", "GPKG"},
    {GisFormat::kGeoJson, "geojson", ".geojson", "GeoJSON"},
    {GisFormat::kKmz, "kmz", ".kmz", "LIBKML"},
};

// Linear search of kFormats; a format with no row falls back to the first row, the Shapefile
// entry.
const FormatName& EntryOf(GisFormat format) {
    for (const FormatName& entry : kFormats) {
        if (entry.format == format) {
            return entry;
        }
    }
    return kFormats[0];
}

// Both WriteGisFiles and ZipKml call this before any driver or zip call.
void RegisterOnce() {
    StartGdal();
}

// `value` as the text formats print it with `decimals` decimals, read back:
// the attribute and the geometry then hold exactly the printed digits.
double Rounded(double value, int decimals) {
    // A NaN is reported as an invalid operation and an infinity as an overflow, so no non-finite
    // coordinate reaches a file.
    if (!std::isfinite(value)) {
        throw ArithmeticError(std::isnan(value) ? "invalid operation" : "overflow");
    }
    // 400 characters hold any finite double in fixed notation: the largest has 309 integer digits,
    // plus the sign, the point and the 3 or 6 decimals used here.
    char text[400];
    const auto printed =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // Reading the printed digits back gives the double nearest to them: 38450047.8959999 at 3
    // decimals prints 38450047.896 and returns the double closest to that.
    double back = 0.0;
    std::from_chars(text, printed.ptr, back);
    // A tiny negative value such as -0.0004 prints as -0.000 and reads back as negative zero; it
    // compares equal to 0.0 and is replaced by positive zero.
    return back == 0.0 ? 0.0 : back;
}

// Field names for one point layer, in the order PointLayer creates them; line is null when the
// layer has no line-number field.
struct Fields {
    const char* name;
    const char* line;
    const char* x;
    const char* y;
    const char* h;
};
// x holds the northing and y the easting, matching GisPoint's x and y.
constexpr Fields kPlaneFields{"name", "line", "x", "y", "h"};
constexpr Fields kGeographicFields{"name", "line", "lat", "lon", "h"};
// The spreadsheet's heading row.
constexpr Fields kPlaneHeading{"点名", nullptr, "X", "Y", "H"};
// Neither heading has a line column, so AddPoints must be called without line numbers for these.
constexpr Fields kGeographicHeading{"点名", nullptr, "纬度", "经度", "高程"};

// Adds one field with the given width and precision, and turns a GDAL refusal into FailGdalWrite
// naming the field.
void AddField(OGRLayer* layer, const char* name, OGRFieldType type, int width, int precision) {
    OGRFieldDefn field(name, type);
    field.SetWidth(width);
    field.SetPrecision(precision);
    if (layer->CreateField(&field) != OGRERR_NONE) {
        FailGdalWrite(std::string("字段") + name);
    }
}

// Writes one export in one format. It holds a reference to the export, so it must not outlive it,
// and owns the spatial reference every layer is created with.
class Writer {
  public:
    // Geographic systems get 6 decimals (degrees) and plane ones 3 (metres); reference_ is filled
    // once here and reused for every layer and for the drift check.
    explicit Writer(const GisExport& data)
        : data_(data), geographic_(data.system.IsGeographic()), decimals_(geographic_ ? 6 : 3) {
        FillSpatialReference(data.system, reference_);
    }

    // Creates the layer, then its fields in the order name, line (if any), x, y, h, which
    // AddPoints fills by position.
    OGRLayer* PointLayer(GDALDataset& dataset, const char* name, const Fields& fields,
                         OGRwkbGeometryType type, char** options = nullptr) {
        OGRLayer* layer = dataset.CreateLayer(name, &reference_, type, options);
        if (layer == nullptr) {
            FailGdalWrite(std::string("图层") + name);
        }
        AddField(layer, fields.name, OFTString, 254, 0);
        if (fields.line != nullptr) {
            AddField(layer, fields.line, OFTInteger, 10, 0);
        }
        // A geographic value such as -123.123456 takes 11 characters and a plane one such as
        // 38450047.896 takes 12; the widths 13 and 16 exceed these.
        const int width = geographic_ ? 13 : 16;
        AddField(layer, fields.x, OFTReal, width, decimals_);
        AddField(layer, fields.y, OFTReal, width, decimals_);
        AddField(layer, fields.h, OFTReal, 12, 3);
        return layer;
    }

    // Writes one feature per point in list order. withLineNumber must match whether the layer has
    // the line field, because the fields are set by index.
    void AddPoints(OGRLayer* layer, bool withLineNumber, bool withGeometry) {
        for (const GisPoint& point : data_.points) {
            OGRFeatureUniquePtr feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
            // i walks the field indexes: with a line field x is field 2, without one it is field
            // 1.
            int i = 0;
            feature->SetField(i++, point.name.c_str());
            if (withLineNumber) {
                feature->SetField(i++, static_cast<int>(point.line));
            }
            // Each value is rounded once and used for both the attributes and the geometry, so the
            // two agree digit for digit.
            const double x = Rounded(point.x, decimals_);
            const double y = Rounded(point.y, decimals_);
            feature->SetField(i++, x);
            feature->SetField(i++, y);
            feature->SetField(i++, Rounded(point.h, 3));
            if (withGeometry) {
                // With its height, so that a datum change in GIS moves the
                // point Wayfrel moved (a height shifts the plane position
                // through a datum shift by the tilt between the normals).
                OGRPoint geometry(y, x, Rounded(point.h, 3));  // east, north, H
                feature->SetGeometry(&geometry);
            }
            // A feature that fails aborts the whole write, naming the point.
            if (layer->CreateFeature(feature.get()) != OGRERR_NONE) {
                FailGdalWrite("点“" + point.name + "”");
            }
        }
    }

    // A line needs the export to ask for one and at least two points; a single point makes no
    // line.
    bool HasLine() const { return data_.withLine && data_.points.size() >= 2; }

    // Vertices follow the point list order, east first, rounded exactly as the point features are,
    // so the line passes through the written points.
    OGRLineString Line() const {
        OGRLineString line;
        for (const GisPoint& point : data_.points) {
            line.addPoint(Rounded(point.y, decimals_), Rounded(point.x, decimals_),
                          Rounded(point.h, 3));
        }
        return line;
    }

    // Field 0 is the name field in both LineLayer and PointLayer, so the same call serves the
    // GeoJSON layer that holds the points and the line together.
    void AddLine(OGRLayer* layer) {
        OGRFeatureUniquePtr feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
        feature->SetField(0, data_.lineName.c_str());
        OGRLineString line = Line();
        feature->SetGeometry(&line);
        if (layer->CreateFeature(feature.get()) != OGRERR_NONE) {
            FailGdalWrite("线");
        }
    }

    // A 2.5D line layer whose only field is the name.
    OGRLayer* LineLayer(GDALDataset& dataset, const char* name, char** options = nullptr) {
        OGRLayer* layer = dataset.CreateLayer(name, &reference_, wkbLineString25D, options);
        if (layer == nullptr) {
            FailGdalWrite(std::string("图层") + name);
        }
        AddField(layer, "name", OFTString, 254, 0);
        return layer;
    }

    // Field names chosen by the export's system: lat/lon for geographic, x/y for plane.
    const Fields& fields() const { return geographic_ ? kGeographicFields : kPlaneFields; }

    // Writes p.shp and, with a line, p_line.shp. Names are checked against GBK before any dataset
    // is created, so a refusal leaves no file.
    std::vector<GisFile> Shapefile() {
        if (data_.encoding == NameEncoding::kGbk) {
            for (const GisPoint& point : data_.points) {
                RequireGbk(point.name);
            }
        }
        GdalMemoryFolder folder;
        CPLStringList options;
        // The ENCODING option sets the code page the Shapefile driver uses for the .dbf text:
        // CP936 for GBK, UTF-8 otherwise.
        options.SetNameValue("ENCODING", data_.encoding == NameEncoding::kGbk ? "CP936" : "UTF-8");
        {
            // Scoped so the dataset is closed and flushed before Check reopens p.shp.
            GDALDatasetUniquePtr points =
                CreateGdalDataset("ESRI Shapefile", folder.path() + "/p.shp");
            AddPoints(PointLayer(*points, "p", fields(), wkbPoint25D, options.List()), true, true);
        }
        // Only the points file is checked; the line file is created with the same reference_ and
        // options.
        Check(folder.path() + "/p.shp", GisFormat::kShapefile);
        if (HasLine()) {
            GDALDatasetUniquePtr line =
                CreateGdalDataset("ESRI Shapefile", folder.path() + "/p_line.shp");
            AddLine(LineLayer(*line, "p_line", options.List()));
        }
        // Returns what the folder holds under the base name p.
        return folder.Take("p");
    }

    // Writes each format except Shapefile as one file, p plus the format's extension, and closes
    // the dataset before any read-back or drift check.
    std::vector<GisFile> Single(GisFormat format) {
        const FormatName& entry = EntryOf(format);
        GdalMemoryFolder folder;
        {
            GDALDatasetUniquePtr dataset = CreateGdalDataset(
                entry.driver, folder.path() + "/p" + std::string(entry.extension));
            switch (format) {
                case GisFormat::kXlsx: {
                    const Fields& heading = geographic_ ? kGeographicHeading : kPlaneHeading;
                    // XLSX has no geometry and no line number; the heading fields become the
                    // sheet's first row.
                    AddPoints(PointLayer(*dataset, "points", heading, wkbNone), false, false);
                    break;
                }
                case GisFormat::kGeoJson: {
                    // GeoJSON (RFC 7946) is WGS-84 only: GDAL moves the geometry
                    // there through the system; the attributes keep the plane numbers.
                    CPLStringList options;
                    options.SetNameValue("RFC7946", "YES");
                    // 15 significant figures print a rounded number as its
                    // decimals (17, the default, shows 38450047.895999998);
                    // the geometry keeps nine decimals (0.1 mm), so that it lands where
                    // Wayfrel put it.
                    options.SetNameValue("SIGNIFICANT_FIGURES", "15");
                    options.SetNameValue("COORDINATE_PRECISION", "9");
                    // wkbUnknown lets this one layer hold both the point features and the line.
                    OGRLayer* layer =
                        PointLayer(*dataset, "points", fields(), wkbUnknown, options.List());
                    AddPoints(layer, true, true);
                    if (HasLine()) {
                        AddLine(layer);
                    }
                    break;
                }
                case GisFormat::kDxf:
                    Dxf(*dataset);
                    break;
                // GeoPackage and KMZ get a point layer and, with a line, a separate layer named
                // line.
                default:
                    AddPoints(PointLayer(*dataset, "points", fields(), wkbPoint25D), true, true);
                    if (HasLine()) {
                        AddLine(LineLayer(*dataset, "line"));
                    }
                    break;
            }
        }
        // Only GeoPackage is read back; XLSX and DXF get no drift check, so warning_ stays empty
        // for them.
        if (format == GisFormat::kGeoPackage) {
            Check(folder.path() + "/p.gpkg", format);
        } else if (format == GisFormat::kGeoJson || format == GisFormat::kKmz) {
            // Written on WGS-84 through the system's definition itself.
            Warn(LargestDrift(data_.system, reference_, data_.points, decimals_), format);
        }
        return folder.Take("p");
    }

    const std::string& warning() const { return warning_; }

  private:
    // A name GBK cannot hold would lose characters in the .dbf: refused, named.
    static void RequireGbk(const std::string& name) {
        char* gbk = CPLRecode(name.c_str(), CPL_ENC_UTF8, "CP936");
        char* back = gbk != nullptr ? CPLRecode(gbk, "CP936", CPL_ENC_UTF8) : nullptr;
        const bool kept = back != nullptr && name == back;
        CPLFree(gbk);
        CPLFree(back);
        if (!kept) {
            throw GisWriteError("点“" + name +
                                "”的点名有GBK编码写不下的字符，未写入任何文件（请改用UTF-8编码：--"
                                "encoding utf-8）");
        }
    }

    // The written file's coordinate system as GDAL reads it back, against
    // Wayfrel's own chain: a warning when it moves a point by more than 1 mm.
    void Check(const std::string& path, GisFormat format) {
        // The file is opened read-only as a vector dataset. If it fails to open, or has no layer
        // or no spatial reference, the drift is taken as infinite, which Warn reports as a size it
        // cannot determine.
        GDALDatasetUniquePtr dataset(
            GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
        OGRLayer* layer = dataset ? dataset->GetLayer(0) : nullptr;
        const OGRSpatialReference* declared = layer ? layer->GetSpatialRef() : nullptr;
        if (declared == nullptr) {
            Warn(std::numeric_limits<double>::infinity(), format);
            return;
        }
        Warn(LargestDrift(data_.system, *declared, data_.points, decimals_), format);
    }

    // Sets warning_ only when the drift exceeds 1 mm; 0.001 m or less leaves it unset. A NaN drift
    // also fails this test and is reported as undeterminable.
    void Warn(double drift, GisFormat format) {
        if (drift <= 0.001) {
            return;
        }
        std::string size = "无法确定";
        if (std::isfinite(drift)) {
            char text[64];
            // Below 1 m the size gets three decimals, from 1 m up it gets one: 0.0234 prints 0.023
            // and 35.67 prints 35.7.
            const auto end = std::to_chars(text, text + sizeof text, drift,
                                           std::chars_format::fixed, drift < 1.0 ? 3 : 1);
            size = "最多约" + std::string(text, end.ptr) + " m";
        }
        // The Shapefile message blames the .prj and points to GeoPackage; every other format gets
        // the plain drift message.
        if (format == GisFormat::kShapefile) {
            warning_ =
                "注意：Shapefile的.prj记不下到WGS-84的转换参数，GIS软件按它换到WGS-84时，"
                "点位偏离" +
                size + "；GeoPackage（.gpkg）带有转换参数";
        } else {
            warning_ = "注意：文件的坐标系在GIS软件中换到WGS-84时，点位偏离" + size;
        }
    }

    // Text height and the label's distance from its point, in the drawing's
    // units: 2 m on the plane (readable at 1:1000), its like in degrees.
    void Dxf(GDALDataset& dataset) {
        // All entities go into one GDAL layer; the Layer field set on each feature chooses its DXF
        // layer (POINTS, LABELS or LINE).
        OGRLayer* layer = dataset.CreateLayer("entities", &reference_, wkbUnknown, nullptr);
        if (layer == nullptr) {
            FailGdalWrite("DXF图层");
        }
        const double height = geographic_ ? 0.00002 : 2.0;
        for (const GisPoint& point : data_.points) {
            const double east = Rounded(point.y, decimals_);
            const double north = Rounded(point.x, decimals_);
            OGRFeatureUniquePtr feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
            feature->SetField("Layer", "POINTS");
            OGRPoint geometry(east, north, Rounded(point.h, 3));
            feature->SetGeometry(&geometry);
            if (layer->CreateFeature(feature.get()) != OGRERR_NONE) {
                FailGdalWrite("点“" + point.name + "”");
            }
            OGRFeatureUniquePtr label(OGRFeature::CreateFeature(layer->GetLayerDefn()));
            label->SetField("Layer", "LABELS");
            // The label sits half a text height north-east of its point: on the plane, with height
            // 2, a point at east 500, north 300 gets its label at (501, 301).
            OGRPoint place(east + height * 0.5, north + height * 0.5);
            label->SetGeometry(&place);
            label->SetStyleString(LabelStyle(point.name, height).c_str());
            if (layer->CreateFeature(label.get()) != OGRERR_NONE) {
                FailGdalWrite("点名“" + point.name + "”");
            }
        }
        // The line is written last, on layer LINE, through the same rounded vertices as the
        // points.
        if (HasLine()) {
            OGRFeatureUniquePtr feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
            feature->SetField("Layer", "LINE");
            OGRLineString line = Line();
            feature->SetGeometry(&line);
            if (layer->CreateFeature(feature.get()) != OGRERR_NONE) {
                FailGdalWrite("线");
            }
        }
    }

    // An OGR label style; the name's quotation marks and backslashes escaped.
    static std::string LabelStyle(const std::string& name, double height) {
        std::string text;
        // A name such as A"1 is written as A\"1, so the quote cannot end the t: string early.
        for (char c : name) {
            if (c == '"' || c == '\\') {
                text.push_back('\\');
            }
            text.push_back(c);
        }
        char size[64];
        const auto end = std::to_chars(size, size + sizeof size, height);
        // With height 2 and the name P1 this gives LABEL(t:"P1",s:2g,p:1).
        return "LABEL(t:\"" + text + "\",s:" + std::string(size, end.ptr) + "g,p:1)";
    }

    // data_ refers to the caller's export; decimals_ is 3 or 6, fixed by geographic_ in the
    // constructor.
    const GisExport& data_;
    bool geographic_;
    int decimals_;
    OGRSpatialReference reference_;
    // Empty until Warn finds a drift above 1 mm.
    std::string warning_;
};

}  // namespace

// Exact, case-sensitive match on the short names shp, dxf, xlsx, gpkg, geojson and kmz; any other
// name gives nullopt.
std::optional<GisFormat> GisFormatNamed(std::string_view name) {
    for (const FormatName& entry : kFormats) {
        if (entry.name == name) {
            return entry.format;
        }
    }
    return std::nullopt;
}

// An unlisted format gets the first row's extension, .shp, through EntryOf.
std::string_view ExtensionOf(GisFormat format) {
    return EntryOf(format).extension;
}

// GDAL is started, its errors are quieted for this call's scope and the last error is cleared
// before the writer runs. An exception from the writer propagates and leaves *warning untouched.
std::vector<GisFile> WriteGisFiles(const GisExport& data, GisFormat format, std::string* warning) {
    RegisterOnce();
    const QuietGdalErrors quiet;
    CPLErrorReset();
    Writer writer(data);
    std::vector<GisFile> files =
        format == GisFormat::kShapefile ? writer.Shapefile() : writer.Single(format);
    // The warning is copied even when it is empty, so an earlier warning in the caller's string is
    // cleared.
    if (warning != nullptr) {
        *warning = writer.warning();
    }
    return files;
}

// Wraps KML text as the single entry doc.kml of a zip built in a memory folder and returns the
// zip's bytes.
std::string ZipKml(std::string_view kml) {
    RegisterOnce();
    GdalMemoryFolder folder;
    const std::string zipPath = folder.path() + "/p.kmz";
    void* zip = CPLCreateZip(zipPath.c_str(), nullptr);
    if (zip == nullptr) {
        FailGdalWrite("KMZ");
    }
    // The steps short-circuit: a failed entry step skips the rest, but CPLCloseZip below still
    // runs.
    bool ok = CPLCreateFileInZip(zip, "doc.kml", nullptr) == CE_None &&
              CPLWriteFileInZip(zip, kml.data(), static_cast<int>(kml.size())) == CE_None &&
              CPLCloseFileInZip(zip) == CE_None;
    // The close runs before ok is tested, so the zip handle is released even when an entry step
    // failed; ok then combines both outcomes.
    ok = CPLCloseZip(zip) == CE_None && ok;
    if (!ok) {
        FailGdalWrite("KMZ");
    }
    std::vector<GisFile> files = folder.Take("p");
    // The folder must hold exactly one file, the zip; any other count is reported as a KMZ write
    // failure.
    if (files.size() != 1) {
        FailGdalWrite("KMZ");
    }
    return std::move(files.front().bytes);
}

}  // namespace wayfrel
