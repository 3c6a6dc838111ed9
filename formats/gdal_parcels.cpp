/*
 * Reads the first layer of a Shapefile, GeoPackage or GeoJSON file into new parcels, and writes a
 * submission file's parcels as Shapefile, GeoPackage, GeoJSON or DXF through GDAL. ReadGisParcels
 * first settles the coordinate system: the layer's own Gauss-Kruger zone, the --system one with an
 * easting offset, or a reprojection from latitude/longitude. It then maps layer fields to parcel
 * line fields by ParcelFieldOf and turns each polygon part into a parcel with corners J1, J2 and
 * so on. Any failure comes back as a Chinese message instead of a result. WriteParcelGisFiles has
 * Polygons or Drawing fill a dataset inside a GdalMemoryFolder and returns the files taken from
 * it.
 */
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
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "formats/gdal_crs.h"
#include "formats/gdal_dataset_create.h"
#include "formats/gdal_file_check.h"
#include "formats/system_import.h"

namespace wayfrel {
namespace {

// Layer field names written by Polygons, in parcel line field order: layer field i carries line
// field i.
constexpr const char* kFieldNames[] = {"JZDS", "DKMJ", "DKBH", "DKMC", "TXSX", "TFH",
                                       "DKYT", "DLBM", "F9",   "F10",  "F11",  "F12"};

OGRLinearRing Ring(const ParcelRing& ring) {
    OGRLinearRing out;
    for (const ParcelPoint& p : ring.Corners()) {
        // ParcelPoint keeps north in x and east in y, so the corners go in as (east, north).
        out.addPoint(p.y, p.x);  // east, north
    }
    out.closeRings();
    return out;
}

// Escapes quotes and backslashes in the text and writes the height in ground units ("g"). Example:
// name A"1 with height 2 gives LABEL(t:"A\"1",s:2g,p:1).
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
        FailGdalWrite("图层parcels");
    }
    // One field is made for each line field of the longest parcel except the last, and never fewer
    // than eight because most starts at 9. A parcel with 12 line fields gets JZDS through F11.
    std::size_t most = 9;
    for (const Parcel& p : file.parcels) {
        most = std::max(most, p.fields.size());
    }
    for (std::size_t i = 0; i + 1 < most; ++i) {
        OGRFieldDefn field(kFieldNames[i], OFTString);
        field.SetWidth(254);
        if (layer->CreateField(&field) != OGRERR_NONE) {
            FailGdalWrite(std::string("字段") + kFieldNames[i]);
        }
    }
    for (const Parcel& parcel : file.parcels) {
        // Only parcels whose shape field trims to "面" and that have rings are written; the others
        // are skipped without an error.
        if (TrimParcelField(parcel.shape()) != "面" || parcel.rings.empty()) {
            continue;
        }
        OGRFeatureUniquePtr feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
        // Every line field but the last goes, trimmed, into the layer field of the same index.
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
            FailGdalWrite("地块“" + std::string(TrimParcelField(parcel.id())) + "”");
        }
    }
}

// Writes each ring as a closed line on layer PARCELS, and each corner's name as a text label on
// layer LABELS.
void Drawing(GDALDataset& dataset, const ParcelFile& file, OGRSpatialReference& reference) {
    OGRLayer* layer = dataset.CreateLayer("entities", &reference, wkbUnknown, nullptr);
    if (layer == nullptr) {
        FailGdalWrite("DXF图层");
    }
    constexpr double kHeight = 2.0;  // m: readable at 1:1000
    for (const Parcel& parcel : file.parcels) {
        for (const ParcelRing& ring : parcel.rings) {
            OGRFeatureUniquePtr outline(OGRFeature::CreateFeature(layer->GetLayerDefn()));
            outline->SetField("Layer", "PARCELS");
            OGRLineString line;
            for (const ParcelPoint& p : ring.Corners()) {
                line.addPoint(p.y, p.x);
            }
            // Closes the outline by returning to the ring's first point.
            line.addPoint(ring.points.front().y, ring.points.front().x);
            outline->SetGeometry(&line);
            if (layer->CreateFeature(outline.get()) != OGRERR_NONE) {
                FailGdalWrite("地块“" + std::string(TrimParcelField(parcel.id())) + "”");
            }
            for (const ParcelPoint& p : ring.Corners()) {
                OGRFeatureUniquePtr label(OGRFeature::CreateFeature(layer->GetLayerDefn()));
                label->SetField("Layer", "LABELS");
                // The label sits half the text height east and north of its corner, here 1 m each
                // way.
                OGRPoint place(p.y + kHeight * 0.5, p.x + kHeight * 0.5);
                label->SetGeometry(&place);
                label->SetStyleString(LabelStyle(p.name, kHeight).c_str());
                if (layer->CreateFeature(label.get()) != OGRERR_NONE) {
                    FailGdalWrite("点号“" + p.name + "”");
                }
            }
        }
    }
}

// "J" + number and the like, spelt so that GCC 12 sees no overlap.
std::string Numbered(const char* head, std::size_t number) {
    std::string text(head);
    text += std::to_string(number);
    return text;
}

// Lower-cases byte by byte, so matches ignore the case of Latin letters.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The parcel line field (0-based) a layer field's name stands for; -1 none.
int ParcelFieldOf(const std::string& name) {
    struct Names {
        int index;
        const char* names[4];
    };
    // Lookups ignore case, e.g. "DKBH" → 2 and "Parcel_Name" → 3. Indices 0, 1 and 4 are never
    // produced, so JZDS, DKMJ and TXSX in a layer are ignored. Shorter name lists are padded with
    // nullptr, hence the check below.
    static const Names kNames[] = {
        {2, {"dkbh", "地块编号", "id", "parcel_id"}},
        {3, {"dkmc", "地块名称", "name", "parcel_name"}},
        {5, {"tfh", "图幅号", "sheet"}},
        {6, {"dkyt", "地块用途", "use"}},
        {7, {"dlbm", "地类编码", "landcode"}},
        {8, {"f9"}},
        {9, {"f10"}},
        {10, {"f11"}},
        {11, {"f12"}},
    };
    const std::string lower = Lower(name);
    for (const auto& [index, names] : kNames) {
        for (const char* n : names) {
            if (n != nullptr && lower == n) {
                return index;
            }
        }
    }
    return -1;
}

bool StandardZone(const CoordinateSystem& system) {
    // A projected system with a zone width and a Chinese datum; a WGS84 system does not count even
    // when it is projected.
    return system.projection && system.projection->zoneWidth != 0 && system.datum &&
           *system.datum != Datum::kWgs84;
}

}  // namespace

std::variant<GisParcels, std::string> ReadGisParcels(const std::string& path,
                                                     const std::optional<CoordinateSystem>& given) {
    StartGdal();
    const QuietGdalErrors quiet;
    // Clears any message left by an earlier GDAL call, so that it is not reported as this file's
    // error.
    CPLErrorReset();
    const std::string shown = path.substr(path.rfind('/') + 1);
    const char* drivers[] = {"ESRI Shapefile", "GPKG", "GeoJSON", nullptr};
    GDALDatasetUniquePtr dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                                   drivers, nullptr, nullptr));
    if (!dataset) {
        // A missing file or a folder is named first, because GDAL's own message is empty then.
        if (const auto reason = NotAFileReason(path)) {
            return "无法读取“" + shown + "”：" + *reason;
        }
        const std::string reason = CPLGetLastErrorMsg();
        return "无法读取“" + shown + "”：" +
               (reason.empty() ? "不是有效的Shapefile、GeoPackage或GeoJSON文件" : reason);
    }
    // Only the first layer is read.
    OGRLayer* layer = dataset->GetLayerCount() > 0 ? dataset->GetLayer(0) : nullptr;
    if (layer == nullptr) {
        return "“" + shown + "”中没有图层";
    }
    const std::string where = "“" + shown + "”图层“" + layer->GetName() + "”";
    GisParcels out;
    double prefix = 0.0;  // m taken off each easting: the zone number in it
    std::unique_ptr<OGRCoordinateTransformation> move;
    bool asGiven = false;  // no system: the coordinates are the given one's
    OGRSpatialReference target;
    // The layer's system is either used as is, replaced by the given one with an easting offset,
    // or reprojected to the given one; any other case is refused.
    if (const OGRSpatialReference* declared = layer->GetSpatialRef(); declared == nullptr) {
        if (!given) {
            return where + "没有坐标系（Shapefile缺少.prj文件）：请用 --system 指定";
        }
        out.system = *given;
        asGiven = true;
    } else {
        char* wkt = nullptr;
        declared->exportToWkt(&wkt);
        const std::string definition = wkt != nullptr ? wkt : "";
        CPLFree(wkt);
        CoordinateSystem layerSystem;
        try {
            layerSystem = SystemFromDefinition(definition);
        } catch (const std::exception& e) {
            return where + "：" + e.what();
        }
        const char* name = declared->GetName();
        const std::string named = name != nullptr ? name : "（无名称）";
        if (StandardZone(layerSystem)) {
            out.system = layerSystem;
            // The zone number in each easting is taken off, e.g. prefix 39 subtracts 39000000, so
            // 39512345 becomes 512345.
            prefix = layerSystem.projection->zonePrefix * 1e6;
        } else if (layerSystem.projection && given && given->projection &&
                   (layerSystem.datum == given->datum || !layerSystem.datum) &&
                   std::fabs(layerSystem.projection->centralMeridian -
                             given->projection->centralMeridian) < 1e-9) {
            // A zone GIS names by its meridian, or an ESRI .prj whose datum
            // lost its shift (a user ellipsoid): the zone --system gives.
            out.system = *given;
            // Example: a layer false easting of 39500000 and a given one of 500000 give a prefix
            // of 39000000.
            prefix = layerSystem.projection->falseEasting - given->projection->falseEasting;
        } else if (!layerSystem.projection && given) {
            out.system = *given;
            OGRSpatialReference source = *declared;
            // Traditional GIS order makes x the longitude or easting and y the latitude or
            // northing, matching how points are read below.
            source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
            try {
                FillSpatialReference(*given, target);
            } catch (const std::exception& e) {
                return e.what();
            }
            target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
            move.reset(OGRCreateCoordinateTransformation(&source, &target));
            if (!move) {
                return where + "的坐标系“" + named + "”无法换算到 --system 的坐标系";
            }
        } else if (!layerSystem.projection) {
            return where + "的坐标系“" + named + "”是经纬度：请用 --system 指定报盘文件的坐标系";
        } else {
            return where + "的坐标系“" + named +
                   "”不是北京54、西安80或2000国家大地坐标系的3°或6°带，不予读取";
        }
    }

    OGRFeatureDefn& definition = *layer->GetLayerDefn();
    // Pairs are collected once, so each feature reads only the fields that map to a parcel line
    // field.
    std::vector<std::pair<int, int>> fields;  // layer field, parcel line field
    for (int i = 0; i < definition.GetFieldCount(); ++i) {
        if (const int to = ParcelFieldOf(definition.GetFieldDefn(i)->GetNameRef()); to >= 0) {
            fields.emplace_back(i, to);
        }
    }
    std::size_t number = 0;
    layer->ResetReading();
    for (auto& feature : *layer) {
        // Features are counted from 1 for the messages.
        ++number;
        const std::string which = where + "第" + std::to_string(number) + "个要素";
        const OGRGeometry* geometry = feature->GetGeometryRef();
        std::vector<const OGRPolygon*> polygons;
        // wkbFlatten drops Z and M flags, so 3D and measured polygons are read too.
        if (geometry != nullptr && wkbFlatten(geometry->getGeometryType()) == wkbPolygon) {
            polygons.push_back(geometry->toPolygon());
        } else if (geometry != nullptr &&
                   wkbFlatten(geometry->getGeometryType()) == wkbMultiPolygon) {
            for (const OGRPolygon* part : *geometry->toMultiPolygon()) {
                polygons.push_back(part);
            }
        } else {
            return which + (geometry == nullptr
                                ? std::string("没有图形")
                                : std::string("不是面，而是") +
                                      OGRGeometryTypeToName(geometry->getGeometryType()));
        }
        NewParcel base;
        for (const auto& [from, to] : fields) {
            if (!feature->IsFieldSetAndNotNull(from)) {
                continue;
            }
            const std::string value = feature->GetFieldAsString(from);
            if (to == 2) {
                base.id = value;
            } else if (to == 3) {
                base.name = value;
            } else {
                // Line fields 5–11 are stored from more[0] on, e.g. TFH (5) goes to more[0] and
                // F12 (11) to more[6].
                const auto at = static_cast<std::size_t>(to - 5);
                base.more.resize(std::max(base.more.size(), at + 1));
                base.more[at] = value;
            }
        }
        for (std::size_t part = 0; part < polygons.size(); ++part) {
            NewParcel parcel = base;
            // A parcel without an id is numbered by its place in the output, e.g. D3. A
            // multipolygon's parts get -1, -2, … after their shared id.
            if (parcel.id.empty()) {
                parcel.id = Numbered("D", out.parcels.size() + 1);
            } else if (polygons.size() > 1) {
                parcel.id += Numbered("-", part + 1);
            }
            // Corner numbers run on across a parcel's rings: with an outer ring of four corners,
            // J1–J4, a hole starts at J5.
            std::size_t corner = 0;
            for (const OGRLinearRing* ring : *polygons[part]) {
                std::vector<NewParcelCorner>& corners = parcel.rings.emplace_back();
                int count = ring->getNumPoints();
                // A ring that repeats its first point at the end loses the repeat, so each corner
                // is counted once.
                if (count > 1 && ring->getX(0) == ring->getX(count - 1) &&
                    ring->getY(0) == ring->getY(count - 1)) {
                    --count;
                }
                for (int i = 0; i < count; ++i) {
                    double x = ring->getX(i);
                    double y = ring->getY(i);
                    if (!std::isfinite(x) || !std::isfinite(y) ||
                        (move && !move->Transform(1, &x, &y))) {
                        return which + "的坐标无法读取或换算";
                    }
                    // What a submission file can hold (its reader's range), as
                    // from a point list.
                    const double north = y;
                    // The northing is taken as is, and the easting has the layer's prefix taken
                    // off.
                    double east = x - prefix;
                    // Taken as given: Y with or without the zone number, as in a list.
                    if (asGiven && east >= 1000000.0 &&
                        std::floor(east / 1000000.0) == out.system.projection->zoneNumber) {
                        // Example: with zoneNumber 39, an easting of 39512345.6 becomes 512345.6.
                        east -= out.system.projection->zoneNumber * 1000000.0;
                    }
                    // The negated comparisons also reject NaN from a transform. An easting must
                    // lie strictly between 0 and 1000000, and a northing within ±10000000.
                    if (!(std::abs(north) < 10000000.0) || !(east > 0.0) || !(east < 1000000.0)) {
                        char text[96];
                        std::snprintf(text, sizeof text, "X：“%.3f”、Y：“%.3f”", north, east);
                        return which + "（地块“" + parcel.id + "”）的界址点J" +
                               std::to_string(corner + 1) + " " + text + "超出范围";
                    }
                    corners.push_back({Numbered("J", ++corner), north, east});
                }
                // Each ring needs at least three distinct corners after the closing repeat is
                // dropped.
                if (corners.size() < 3) {
                    return which + "（地块“" + parcel.id + "”）的第" +
                           std::to_string(parcel.rings.size()) + "圈不足3个界址点";
                }
            }
            // A polygon with no rings at all yields no parcel and is refused.
            if (parcel.rings.empty()) {
                return which + "是空的面";
            }
            out.parcels.push_back(std::move(parcel));
        }
    }
    // A layer whose features all failed earlier returns that failure, so this covers only a layer
    // with no features.
    if (out.parcels.empty()) {
        return where + "中没有面要素";
    }
    return out;
}

std::vector<GisFile> WriteParcelGisFiles(const ParcelFile& file, const CoordinateSystem& system,
                                         GisFormat format, NameEncoding encoding) {
    StartGdal();
    const QuietGdalErrors quiet;
    CPLErrorReset();
    OGRSpatialReference reference;
    // The reference is filled once and shared by the layer of whichever format is written.
    FillSpatialReference(system, reference);
    // The folder outlives the dataset and is destroyed after Take has copied its files, which
    // removes them from memory.
    GdalMemoryFolder folder;
    {
        CPLStringList options;
        // Each dataset is closed when its case block ends, which finishes its files in the folder
        // before Take reads them.
        switch (format) {
            case GisFormat::kShapefile: {
                // GBK names are written in code page 936; otherwise UTF-8.
                options.SetNameValue("ENCODING",
                                     encoding == NameEncoding::kGbk ? "CP936" : "UTF-8");
                GDALDatasetUniquePtr dataset =
                    CreateGdalDataset("ESRI Shapefile", folder.path() + "/p.shp");
                Polygons(*dataset, file, reference, options.List());
                break;
            }
            case GisFormat::kGeoPackage: {
                GDALDatasetUniquePtr dataset = CreateGdalDataset("GPKG", folder.path() + "/p.gpkg");
                Polygons(*dataset, file, reference, nullptr);
                break;
            }
            case GisFormat::kGeoJson: {
                // RFC 7946 output with coordinates limited to seven decimals.
                options.SetNameValue("RFC7946", "YES");
                options.SetNameValue("COORDINATE_PRECISION", "7");
                GDALDatasetUniquePtr dataset =
                    CreateGdalDataset("GeoJSON", folder.path() + "/p.geojson");
                Polygons(*dataset, file, reference, options.List());
                break;
            }
            case GisFormat::kDxf: {
                GDALDatasetUniquePtr dataset = CreateGdalDataset("DXF", folder.path() + "/p.dxf");
                Drawing(*dataset, file, reference);
                break;
            }
            default:
                // Any other format value is refused with a GisWriteError.
                throw GisWriteError("地块只能写成 shp、gpkg、geojson 或 dxf");
        }
    }
    // Every file named "p…" comes back with its suffix, e.g. ".shp", ".dbf" and ".prj" for a
    // Shapefile.
    return folder.Take("p");
}

}  // namespace wayfrel
