/*
 * Computes parcel areas, tabulates them, moves parcel files between national plane systems and
 * projects parcel rings onto WGS-84. ParcelAreaTable measures each parcel with a SystemProjection
 * and FormatParcelAreaTable turns the rows into tab-separated text with a totals row.
 * TransformParcelFile first checks that the transformation has no local model, that its source
 * matches the file header's datum and meridian, and that its target is a zoned national system; it
 * then converts every point into a copy of the file, recomputes declared areas on the target and
 * rewrites the header. Errors come back as Chinese messages in the variant, never as exceptions.
 */
#include "parcel_run.h"

#include <array>
#include <charconv>
#include <cmath>

#include "geodesy/arithmetic_error.h"
#include "geodesy/parcel_area.h"

namespace wayfrel {
namespace {

// Fixed notation with exactly `decimals` digits; 64 bytes hold any area these tables print.
std::string Fixed(double value, int decimals) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

// Ten tab-separated columns: id, name, corner count, then plane and ellipsoidal areas each in
// square metres (3 decimals), hectares and mu (4 decimals), then the declared area; each row ends
// with CR LF.
std::string Row(const std::string& id, const std::string& name, const std::string& corners,
                const ParcelAreas& a, const std::string& declared) {
    return id + "\t" + name + "\t" + corners + "\t" + Fixed(a.plane, 3) + "\t" +
           Fixed(a.plane / kSquareMetresPerHectare, 4) + "\t" +
           Fixed(a.plane / kSquareMetresPerMu, 4) + "\t" + Fixed(a.ellipsoidal, 3) + "\t" +
           Fixed(a.ellipsoidal / kSquareMetresPerHectare, 4) + "\t" +
           Fixed(a.ellipsoidal / kSquareMetresPerMu, 4) + "\t" + declared + "\r\n";
}

// Describes the file header's system for the mismatch message: name, zone width and zone number.
std::string Describe(Datum datum, int width, int zone) {
    return std::string(ParcelSystemName(datum)) + " " + std::to_string(width) + "°带 " +
           std::to_string(zone) + "带";
}

}  // namespace

std::vector<ParcelAreaRow> ParcelAreaTable(const ParcelFile& file,
                                           const SystemProjection& projection) {
    std::vector<ParcelAreaRow> rows;
    for (const Parcel& parcel : file.parcels) {
        ParcelAreaRow row;
        row.id = TrimParcelField(parcel.id());
        row.name = TrimParcelField(parcel.name());
        for (const ParcelRing& ring : parcel.rings) {
            // Corners are counted across all of the parcel's rings.
            row.corners += ring.Corners().size();
        }
        row.declared = parcel.declaredArea;
        row.areas = AreasOf(parcel, projection);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string FormatParcelAreaTable(const std::vector<ParcelAreaRow>& rows) {
    std::string text =
        "地块编号\t地块名称\t界址点数\t平面面积(m²)\t平面面积(公顷)\t平面面积(亩)\t"
        "椭球面积(m²)\t椭球面积(公顷)\t椭球面积(亩)\t申报面积(公顷)\r\n";
    // The totals start from a default ParcelAreas and add up both figures row by row.
    ParcelAreas total;
    std::size_t corners = 0;
    for (const ParcelAreaRow& row : rows) {
        text += Row(row.id, row.name, std::to_string(row.corners), row.areas,
                    row.declared ? Fixed(*row.declared, 4) : "");
        total.plane += row.areas.plane;
        total.ellipsoidal += row.areas.ellipsoidal;
        corners += row.corners;
    }
    // The totals row names the parcel count, e.g. "3块", and leaves the declared column empty.
    text += Row("合计", std::to_string(rows.size()) + "块", std::to_string(corners), total, "");
    return text;
}

std::variant<ParcelFile, std::string> TransformParcelFile(const ParcelFile& file,
                                                          Transformation transformation) {
    // A local model puts results in a local grid that no file header can name.
    if (transformation.HasLocalModel()) {
        return std::string("转换含四参数或高程拟合，结果不在国家坐标系中，不能写成报盘文件");
    }
    const CoordinateSystem own = SystemOfParcelFile(file);
    CoordinateSystem& source = transformation.source;
    // The input system must share the header's datum and central meridian, to within 1e-9 degrees.
    if (!source.projection || source.datum != own.datum ||
        std::abs(source.projection->centralMeridian - own.projection->centralMeridian) > 1e-9) {
        return "输入坐标系与文件头的坐标系（" +
               Describe(file.system.datum, file.system.zoneWidth, file.system.zone) + "）不符";
    }
    CoordinateSystem& target = transformation.target;
    // The target must be a zoned projection (zoneWidth not 0) on a named datum other than WGS-84.
    if (!target.projection || target.projection->zoneWidth == 0 || !target.datum ||
        *target.datum == Datum::kWgs84) {
        return std::string(
            "报盘文件的目标坐标系应为北京54、西安80或2000国家大地坐标系的3°或6°带（如 "
            "cgcs2000:zone3=38）");
    }
    // The eastings keep the file's convention: with the zone number or without.
    source.projection->zonePrefix = file.system.zoneInY ? file.system.zone : 0;
    target.projection->zonePrefix = file.system.zoneInY ? target.projection->zoneNumber : 0;
    ParcelFile out = file;
    try {
        // Building the transformer or the projections can throw ArithmeticError; the outer handler
        // turns that into "坐标系无法使用" with the error's text.
        const Transformer transformer(transformation);
        const SystemProjection sourceProjection(source);
        const SystemProjection targetProjection(target);
        for (std::size_t p = 0; p < file.parcels.size(); ++p) {
            const Parcel& parcel = file.parcels[p];
            // Which figure the declared area was: the one it is nearer to.
            bool ellipsoidal = false;
            // Only area ("面") parcels with a declared area take part. The declared hectares are
            // turned into square metres: 1.5 ha is 15000 m²; with plane 14990 and ellipsoidal
            // 15020 the plane figure is nearer (10 < 20), so the plane area is kept.
            if (parcel.declaredArea && TrimParcelField(parcel.shape()) == "面") {
                const ParcelAreas before = AreasOf(parcel, sourceProjection);
                const double declared = *parcel.declaredArea * kSquareMetresPerHectare;
                ellipsoidal =
                    std::abs(declared - before.ellipsoidal) < std::abs(declared - before.plane);
            }
            for (std::size_t r = 0; r < parcel.rings.size(); ++r) {
                for (std::size_t i = 0; i < parcel.rings[r].points.size(); ++i) {
                    const ParcelPoint& point = parcel.rings[r].points[i];
                    SystemPoint converted;
                    // A point failing alone stops the whole run with its own file line; point.line
                    // is zero-based, hence the +1.
                    try {
                        converted = transformer.Convert({point.x, point.y, 0.0});
                    } catch (const ArithmeticError&) {
                        return "第" + std::to_string(point.line + 1) + "行 界址点“" + point.name +
                               "”：无法转换（不在坐标系的有效范围内）";
                    }
                    // The copy is changed point by point; the input file is left untouched for the
                    // area computed before.
                    SetParcelPoint(out, p, r, i, converted.x, converted.y);
                }
            }
            // The new declared area is the same figure, plane or ellipsoidal, measured on the
            // target, in hectares.
            if (parcel.declaredArea && TrimParcelField(parcel.shape()) == "面") {
                const ParcelAreas after = AreasOf(out.parcels[p], targetProjection);
                SetParcelArea(
                    out, p,
                    (ellipsoidal ? after.ellipsoidal : after.plane) / kSquareMetresPerHectare);
            }
        }
    } catch (const ArithmeticError& e) {
        return std::string("坐标系无法使用：") + e.what();
    }
    // The header takes the target's datum, zone width and number, keeping whether Y carried the
    // zone.
    SetParcelSystem(out, {*target.datum, target.projection->zoneWidth,
                          target.projection->zoneNumber, file.system.zoneInY});
    return out;
}

// Each ring becomes one GPX ring named by its parcel's trimmed id and the ring number, holding
// only its corners. There is no catch here, so an ArithmeticError from the transformer reaches the
// caller.
std::vector<ParcelGpxRing> ParcelRingsOnWgs84(const ParcelFile& file,
                                              const CoordinateSystem& system) {
    Transformation transformation;
    transformation.source = system;
    transformation.target = StandardSystem(Datum::kWgs84);
    const Transformer transformer(transformation);
    std::vector<ParcelGpxRing> rings;
    for (const Parcel& parcel : file.parcels) {
        for (const ParcelRing& ring : parcel.rings) {
            ParcelGpxRing out;
            out.parcel = TrimParcelField(parcel.id());
            out.number = ring.number;
            for (const ParcelPoint& p : ring.Corners()) {
                const SystemPoint g = transformer.Convert({p.x, p.y, 0.0});
                out.corners.push_back({p.name, g.x, g.y});
            }
            rings.push_back(std::move(out));
        }
    }
    return rings;
}

}  // namespace wayfrel
