#include "formats/gdal_crs.h"
#include "formats/gdal_start.h"

#include <ogr_spatialref.h>

#include <cmath>
#include <stdexcept>

namespace wayfrel {
namespace {

// The EPSG registry's Chinese Gauss-Krüger systems: each family is a run of
// consecutive codes over its zones or meridians (75°–135° E). The test checks
// every code against PROJ's database.
struct EpsgFamily {
    Datum datum;
    int threeZone;  // 3° zones 25–45
    int threeCm;    // 3° CM 75E–135E, every 3°
    int sixZone;    // 6° zones 13–23
    int sixCm;      // 6° CM 75E–135E, every 6°
    int geographic;
};
constexpr EpsgFamily kFamilies[] = {
    {Datum::kCgcs2000, 4513, 4534, 4491, 4502, 4490},
    // BJ-54's 6° CM systems: 21453–21463 (21473–21483 are their deprecated twins).
    {Datum::kBeijing1954, 2401, 2422, 21413, 21453, 4214},
    {Datum::kXian1980, 2349, 2370, 2327, 2338, 4610},
};

const EpsgFamily* FamilyOf(Datum datum) {
    for (const EpsgFamily& family : kFamilies) {
        if (family.datum == datum) {
            return &family;
        }
    }
    return nullptr;
}

// The whole degree `value` is, if it is one.
std::optional<int> WholeDegrees(double value) {
    const double rounded = std::round(value);
    if (rounded != value || rounded < 75.0 || rounded > 135.0) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

bool HasShift(const SevenParameters& p) {
    return p.dx != 0.0 || p.dy != 0.0 || p.dz != 0.0 || !p.IsThreeParameter();
}

void Check(OGRErr error, const char* what) {
    if (error != OGRERR_NONE) {
        throw std::runtime_error(std::string("GDAL无法建立坐标系：") + what);
    }
}

}  // namespace

std::optional<int> EpsgCodeOf(const CoordinateSystem& system) {
    if (!system.datum) {
        return std::nullopt;
    }
    if (system.IsGeographic()) {
        if (*system.datum == Datum::kWgs84) {
            return 4326;
        }
        return FamilyOf(*system.datum)->geographic;
    }
    const EpsgFamily* family = FamilyOf(*system.datum);
    const GaussKrugerProjection& gk = *system.projection;
    if (family == nullptr || gk.k0 != 1.0 || gk.falseNorthing != 0.0 ||
        gk.projectionHeight != 0.0) {
        return std::nullopt;
    }
    const std::optional<int> cm = WholeDegrees(gk.centralMeridian);
    if (!cm || *cm % 3 != 0) {
        return std::nullopt;
    }
    const bool onSix = (*cm + 3) % 6 == 0;
    if (gk.zonePrefix == 0) {
        if (gk.falseEasting != 500000.0) {
            return std::nullopt;
        }
        // A meridian that is both a 3° and a 6° zone's belongs to the family
        // the user chose; given as a bare meridian, to the 6° one.
        const bool six = gk.zoneWidth == 6 || (gk.zoneWidth == 0 && onSix);
        if (six && !onSix) {
            return std::nullopt;
        }
        return six ? family->sixCm + (*cm - 75) / 6 : family->threeCm + (*cm - 75) / 3;
    }
    if (gk.falseEasting != gk.zonePrefix * 1e6 + 500000.0) {
        return std::nullopt;
    }
    if (gk.zonePrefix == *cm / 3) {
        return family->threeZone + (gk.zonePrefix - 25);
    }
    if (onSix && gk.zonePrefix == (*cm + 3) / 6) {
        return family->sixZone + (gk.zonePrefix - 13);
    }
    return std::nullopt;
}

bool WritesBareCode(const CoordinateSystem& system) {
    // Only where the file means EPSG's own definition: CGCS2000 and WGS-84
    // without a shift (PROJ takes CGCS2000 to WGS-84 unchanged). BJ-54 and
    // XA-80 always carry the shift Wayfrel used, even zeros: with a bare code
    // a GIS would apply a datum change of its own choosing.
    return EpsgCodeOf(system) && !HasShift(system.toWgs84) &&
           (*system.datum == Datum::kCgcs2000 || *system.datum == Datum::kWgs84);
}

void FillSpatialReference(const CoordinateSystem& system, OGRSpatialReference& reference) {
    StartGdal();  // proj.db must be found before the first EPSG code is looked up
    reference.Clear();
    const std::optional<int> code = EpsgCodeOf(system);
    if (WritesBareCode(system)) {
        Check(reference.importFromEPSG(*code), "EPSG");
        reference.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        return;
    }
    // Readers take an EPSG code over the definition, and GDAL drops the
    // TOWGS84 of a datum it knows by name, either moving the points by tens of
    // metres. So the system keeps EPSG's projection name but no code, and its
    // datum is named as this one's, with the shift.
    std::string geographicName;
    std::string projectedName;
    std::string datumName = "User";
    std::string ellipsoidName = "User ellipsoid";
    if (code) {
        OGRSpatialReference epsg;
        Check(epsg.importFromEPSG(*code), "EPSG");
        projectedName = epsg.IsProjected() ? epsg.GetName() : "";
        ellipsoidName = epsg.GetAttrValue("SPHEROID");
    }
    const SystemEllipsoid own = EllipsoidOf(system);
    if (system.datum) {
        const DatumInfo& info = DatumInfoOf(*system.datum);
        datumName = std::string(info.englishName) + " local shift";
        if (!code) {
            ellipsoidName = std::string(info.englishName) + " ellipsoid";
        }
    }
    geographicName = system.name.empty() ? datumName : system.name;
    Check(reference.SetGeogCS(geographicName.c_str(), datumName.c_str(), ellipsoidName.c_str(),
                              own.a, own.inverseFlattening),
          "椭球");
    if (system.projection) {
        const GaussKrugerProjection& gk = *system.projection;
        if (projectedName.empty()) {
            projectedName =
                geographicName + " / Gauss-Kruger CM " + std::to_string(gk.centralMeridian);
        }
        // The projection height: Gauss-Krüger on the ellipsoid enlarged to
        // a + h0 (same flattening) is Gauss-Krüger on the datum's own
        // ellipsoid scaled by (a + h0)/a, so the datum keeps its ellipsoid.
        const double k0 = gk.k0 * ((own.a + gk.projectionHeight) / own.a);
        Check(reference.SetProjCS(projectedName.c_str()), "投影名");
        Check(reference.SetTM(0.0, gk.centralMeridian, k0, gk.falseEasting, gk.falseNorthing),
              "高斯投影");
        Check(reference.SetLinearUnits(SRS_UL_METER, 1.0), "单位");
    }
    const SevenParameters& p = system.toWgs84;
    Check(reference.SetTOWGS84(p.dx, p.dy, p.dz, -p.rx, -p.ry, -p.rz, p.ppm), "TOWGS84");
    reference.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
}

std::string SpatialReferenceWkt(const CoordinateSystem& system) {
    OGRSpatialReference reference;
    FillSpatialReference(system, reference);
    char* wkt = nullptr;
    reference.exportToWkt(&wkt);
    std::string out = wkt == nullptr ? "" : wkt;
    CPLFree(wkt);
    return out;
}

}  // namespace wayfrel
