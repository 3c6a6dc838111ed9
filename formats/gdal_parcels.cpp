#include "formats/gdal_parcels.h"
#include "formats/gdal_memory_folder.h"
#include "formats/gdal_start.h"

#include <cpl_conv.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <memory>
#include <mutex>
#include <string>

#include "formats/gdal_crs.h"
#include "formats/gdal_file_check.h"

namespace wayfrel {
namespace {

constexpr const char* kFieldNames[] = {"JZDS", "DKMJ", "DKBH", "DKMC", "TXSX", "TFH",
                                       "DKYT", "DLBM", "F9",   "F10",  "F11",  "F12"};

[[noreturn]] void Fail(const std::string& what) {
    const char* detail = CPLGetLastErrorMsg();
    throw GisWriteError("GDAL无法写入" + what +
                        (detail != nullptr && *detail != '\0' ? std::string("：") + detail : ""));
}

struct DatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

struct FeatureDeleter {
    void operator()(OGRFeature* feature) const { OGRFeature::DestroyFeature(feature); }
};
using Feature = std::unique_ptr<OGRFeature, FeatureDeleter>;

Dataset Create(const char* driverName, const std::string& path) {
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName);
    if (driver == nullptr) {
        throw GisWriteError(std::string("GDAL没有") + driverName + "驱动");
    }
    Dataset dataset(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!dataset) {
        Fail(path);
    }
    return dataset;
}

OGRLinearRing Ring(const ParcelRing& ring) {
    OGRLinearRing out;
    for (const ParcelPoint& p : ring.Corners()) {
        out.addPoint(p.y, p.x);  // east, north
    }
    out.closeRings();
    return out;
}

std::string LabelStyle(const std::string& name, double height) {
    std::string text;
    for (const char c : name) {
        if (c == '"' || c == '\\') {
            text.push_back('\\');
        }
        text.push_back(c);
    }
    char size[64];
    const auto end = std::to_chars(size, size + sizeof size, height);
    return "LABEL(t:\"" + text + "\",s:" + std::string(size, end.ptr) + "g,p:1)";
}

void Polygons(GDALDataset& dataset, const ParcelFile& file, OGRSpatialReference& reference,
              char** options) {
    OGRLayer* layer = dataset.CreateLayer("parcels", &reference, wkbPolygon, options);
    if (layer == nullptr) {
        Fail("图层parcels");
    }
    std::size_t most = 9;
    for (const Parcel& p : file.parcels) {
        most = std::max(most, p.fields.size());
    }
    for (std::size_t i = 0; i + 1 < most; ++i) {
        OGRFieldDefn field(kFieldNames[i], OFTString);
        field.SetWidth(254);
        if (layer->CreateField(&field) != OGRERR_NONE) {
            Fail(std::string("字段") + kFieldNames[i]);
        }
    }
    for (const Parcel& parcel : file.parcels) {
        if (TrimParcelField(parcel.shape()) != "面" || parcel.rings.empty()) {
            continue;
        }
        Feature feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
        for (std::size_t i = 0; i + 1 < parcel.fields.size(); ++i) {
            feature->SetField(static_cast<int>(i),
                              std::string(TrimParcelField(parcel.fields[i])).c_str());
        }
        OGRPolygon polygon;
        for (const ParcelRing& ring : parcel.rings) {
            OGRLinearRing r = Ring(ring);
            polygon.addRing(&r);
        }
        feature->SetGeometry(&polygon);
        if (layer->CreateFeature(feature.get()) != OGRERR_NONE) {
            Fail("地块“" + std::string(TrimParcelField(parcel.id())) + "”");
        }
    }
}

void Drawing(GDALDataset& dataset, const ParcelFile& file, OGRSpatialReference& reference) {
    OGRLayer* layer = dataset.CreateLayer("entities", &reference, wkbUnknown, nullptr);
    if (layer == nullptr) {
        Fail("DXF图层");
    }
    constexpr double kHeight = 2.0;  // m: readable at 1:1000
    for (const Parcel& parcel : file.parcels) {
        for (const ParcelRing& ring : parcel.rings) {
            Feature outline(OGRFeature::CreateFeature(layer->GetLayerDefn()));
            outline->SetField("Layer", "PARCELS");
            OGRLineString line;
            for (const ParcelPoint& p : ring.Corners()) {
                line.addPoint(p.y, p.x);
            }
            line.addPoint(ring.points.front().y, ring.points.front().x);
            outline->SetGeometry(&line);
            if (layer->CreateFeature(outline.get()) != OGRERR_NONE) {
                Fail("地块“" + std::string(TrimParcelField(parcel.id())) + "”");
            }
            for (const ParcelPoint& p : ring.Corners()) {
                Feature label(OGRFeature::CreateFeature(layer->GetLayerDefn()));
                label->SetField("Layer", "LABELS");
                OGRPoint place(p.y + kHeight * 0.5, p.x + kHeight * 0.5);
                label->SetGeometry(&place);
                label->SetStyleString(LabelStyle(p.name, kHeight).c_str());
                if (layer->CreateFeature(label.get()) != OGRERR_NONE) {
                    Fail("点号“" + p.name + "”");
                }
            }
        }
    }
}

}  // namespace

std::vector<GisFile> WriteParcelGisFiles(const ParcelFile& file, const CoordinateSystem& system,
                                         GisFormat format, NameEncoding encoding) {
    StartGdal();
    const QuietGdalErrors quiet;
    CPLErrorReset();
    OGRSpatialReference reference;
    FillSpatialReference(system, reference);
    GdalMemoryFolder folder;
    {
        CPLStringList options;
        switch (format) {
            case GisFormat::kShapefile: {
                options.SetNameValue("ENCODING",
                                     encoding == NameEncoding::kGbk ? "CP936" : "UTF-8");
                Dataset dataset = Create("ESRI Shapefile", folder.path() + "/p.shp");
                Polygons(*dataset, file, reference, options.List());
                break;
            }
            case GisFormat::kGeoPackage: {
                Dataset dataset = Create("GPKG", folder.path() + "/p.gpkg");
                Polygons(*dataset, file, reference, nullptr);
                break;
            }
            case GisFormat::kGeoJson: {
                options.SetNameValue("RFC7946", "YES");
                options.SetNameValue("COORDINATE_PRECISION", "7");
                Dataset dataset = Create("GeoJSON", folder.path() + "/p.geojson");
                Polygons(*dataset, file, reference, options.List());
                break;
            }
            case GisFormat::kDxf: {
                Dataset dataset = Create("DXF", folder.path() + "/p.dxf");
                Drawing(*dataset, file, reference);
                break;
            }
            default:
                throw GisWriteError("地块只能写成 shp、gpkg、geojson 或 dxf");
        }
    }
    return folder.Take("p");
}

}  // namespace wayfrel
