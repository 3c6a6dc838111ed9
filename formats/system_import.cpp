/*
 * Reads coordinate systems through GDAL's OGRSpatialReference and writes them back out.
 * SystemFromDefinition, SystemFromFile and ImportSystem parse a definition, a file or an EPSG
 * code. They all end in FromSpatialReference, which accepts only geographic systems or transverse
 * Mercator projections in metres with origin latitude 0. It matches a known datum by DatumOf and
 * recognises standard 3° or 6° zones. Every refusal throws SystemImportError through Refuse.
 * SystemWkt2 and SystemProjString go the other way, through FillSpatialReference, after
 * WithPrefixInEasting has put any zone number back into the false easting.
 */
#include "formats/system_import.h"
#include "formats/gdal_start.h"

#include <cpl_conv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "formats/gdal_crs.h"
#include "formats/gdal_file_check.h"

namespace wayfrel {
namespace {

std::string Lower(std::string text) {
    // Each byte goes through unsigned char before std::tolower, so bytes of UTF-8 names above 0x7F
    // are not passed as negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Has(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* w : words) {
        if (text.find(w) != std::string::npos) {
            return true;
        }
    }
    return false;
}

[[noreturn]] void Refuse(const std::string& what) {
    throw SystemImportError(what);
}

std::string NameOf(const OGRSpatialReference& srs) {
    const char* name = srs.GetName();
    return name == nullptr ? std::string("（无名称）") : std::string(name);
}

// The datum of the table a geographic system is: by its EPSG code, else by
// its datum's name (ESRI: D_Beijing_1954, D_Xian_1980, D_China_2000,
// D_WGS_1984); then its ellipsoid must be the datum's.
std::optional<Datum> DatumOf(const OGRSpatialReference& srs) {
    // For a projected system the code is looked up at its PROJCS|GEOGCS node, so the match is on
    // the underlying geographic system rather than on the projection.
    const char* code = srs.GetAuthorityCode(srs.IsProjected() ? "PROJCS|GEOGCS" : nullptr);
    const char* authority = srs.GetAuthorityName(srs.IsProjected() ? "PROJCS|GEOGCS" : nullptr);
    std::optional<Datum> datum;
    if (code != nullptr && authority != nullptr && std::string(authority) == "EPSG") {
        const int c = std::atoi(code);
        datum = c == 4214   ? std::optional(Datum::kBeijing1954)
                : c == 4610 ? std::optional(Datum::kXian1980)
                : c == 4490 ? std::optional(Datum::kCgcs2000)
                : c == 4326 ? std::optional(Datum::kWgs84)
                            : std::nullopt;
    }
    if (!datum) {
        const char* raw = srs.GetAttrValue("DATUM");
        const std::string name = Lower(raw == nullptr ? "" : raw);
        if (Has(name, {"beijing_1954", "beijing 1954", "beijing1954", "beijing-1954"})) {
            datum = Datum::kBeijing1954;
        } else if (Has(name, {"xian_1980", "xian 1980", "xi'an", "xian1980", "xian-1980"})) {
            datum = Datum::kXian1980;
        } else if (Has(name, {"china_2000", "china 2000", "cgcs2000", "cgcs_2000"})) {
            datum = Datum::kCgcs2000;
        } else if (Has(name,
                       {"wgs_1984", "wgs 1984", "wgs84", "wgs-84", "world geodetic system 1984"})) {
            datum = Datum::kWgs84;
        }
    }
    if (datum) {
        const DatumInfo& info = DatumInfoOf(*datum);
        // The matched datum is kept only when the definition's ellipsoid agrees with it: a within
        // 1 mm and 1/f within 1e-6. Otherwise the system is read as one with its own ellipsoid.
        if (std::fabs(srs.GetSemiMajor() - info.ellipsoid().a) > 1e-3 ||
            std::fabs(srs.GetInvFlattening() - info.inverseFlattening) > 1e-6) {
            return std::nullopt;  // the name's datum on another ellipsoid
        }
    }
    return datum;
}

CoordinateSystem FromSpatialReference(OGRSpatialReference& srs, const std::string& what) {
    // These kinds are refused before the geographic and projected test below, so they get the more
    // specific message.
    if (srs.IsCompound() || srs.IsVertical() || srs.IsGeocentric() || srs.IsLocal()) {
        Refuse("坐标系“" + NameOf(srs) + "”（" + what +
               "）不受支持：只能使用经纬度坐标系或高斯-克吕格（横轴墨卡托）投影坐标系");
    }
    if (!srs.IsGeographic() && !srs.IsProjected()) {
        Refuse("坐标系“" + NameOf(srs) + "”（" + what + "）不是经纬度或投影坐标系");
    }
    CoordinateSystem system;
    const std::optional<Datum> datum = DatumOf(srs);
    if (datum) {
        system = StandardSystem(*datum);
    } else {
        // With no known datum, only the ellipsoid is taken from the definition. It must lie in the
        // Earth-sized ranges or the system is refused.
        system.semiMajorAxis = srs.GetSemiMajor();
        system.inverseFlattening = srs.GetInvFlattening();
        if (!InRange(system.semiMajorAxis, kSemiMajorAxisRange) ||
            !InRange(system.inverseFlattening, kInverseFlatteningRange)) {
            Refuse("坐标系“" + NameOf(srs) + "”的椭球（a=" + std::to_string(srs.GetSemiMajor()) +
                   "）不是地球椭球");
        }
    }
    double towgs84[7];
    if (srs.GetTOWGS84(towgs84, 7) == OGRERR_NONE) {
        // To 10⁻⁹ (of m, ″, ppm): WKT2 carries the scale as a ratio, whose
        // digits would otherwise come back as 2.0000000000575 ppm.
        const auto clean = [](double v) { return std::round(v * 1e9) / 1e9; };
        // The three rotations are stored with the opposite sign to GDAL's. Rounding to 10⁻⁹ turns
        // a scale read as 2.0000000000575 back into 2.
        system.toWgs84 = {clean(towgs84[0]),  clean(towgs84[1]),  clean(towgs84[2]),
                          clean(-towgs84[3]), clean(-towgs84[4]), clean(-towgs84[5]),
                          clean(towgs84[6])};
    }
    if (srs.IsGeographic()) {
        return system;
    }
    const char* projection = srs.GetAttrValue("PROJECTION");
    const std::string method = projection == nullptr ? "" : projection;
    // Transverse Mercator is accepted under GDAL's name or, in any letter case, as gauss_kruger.
    if (method != SRS_PT_TRANSVERSE_MERCATOR && Lower(method) != "gauss_kruger") {
        Refuse("坐标系“" + NameOf(srs) + "”的投影“" + method +
               "”不受支持：只能使用高斯-克吕格（横轴墨卡托）投影");
    }
    if (std::fabs(srs.GetLinearUnits() - 1.0) > 1e-12) {
        Refuse("坐标系“" + NameOf(srs) + "”的长度单位不是米");
    }
    // A missing latitude of origin defaults to 0 and is accepted.
    if (srs.GetNormProjParm(SRS_PP_LATITUDE_OF_ORIGIN, 0.0) != 0.0) {
        Refuse("坐标系“" + NameOf(srs) + "”的原点纬度不是0°");
    }
    GaussKrugerProjection p;
    const double cm = srs.GetNormProjParm(SRS_PP_CENTRAL_MERIDIAN, 0.0);
    p.k0 = srs.GetNormProjParm(SRS_PP_SCALE_FACTOR, 1.0);
    p.falseEasting = srs.GetNormProjParm(SRS_PP_FALSE_EASTING, 0.0);
    p.falseNorthing = srs.GetNormProjParm(SRS_PP_FALSE_NORTHING, 0.0);
    if (!InRange(cm, kCentralMeridianRange)) {
        Refuse("坐标系“" + NameOf(srs) + "”的中央子午线" + std::to_string(cm) +
               "°超出范围（0～180°E）");
    }
    p.centralMeridian = cm;
    // A standard zone: the zone number in front of the easting when the
    // false easting carries it; without it the width the name says.
    const double whole = std::round(cm);
    // Zone recognition needs an integral central meridian, scale 1 and no false northing. Any
    // other projection keeps its parameters as given.
    if (whole == cm && p.k0 == 1.0 && p.falseNorthing == 0.0) {
        const int meridian = static_cast<int>(whole);
        // The millions above 500000 in the false easting are taken as a zone number. For meridian
        // 114 and false easting 38500000, the prefix is 38 and 114 / 3 = 38, so this is the 3°
        // zone 38. For meridian 117 and 20500000, the 3° zone would be 39, but (117 + 3) / 6 = 20
        // matches, so it is the 6° zone 20.
        const double prefix = (p.falseEasting - 500000.0) / 1e6;
        const bool onThree = meridian % 3 == 0 && meridian >= 3;
        const bool onSix = (meridian + 3) % 6 == 0;
        const std::string name = Lower(NameOf(srs));
        const bool saysThree = Has(name, {"3-degree", "3_degree", "3 degree", "3度"});
        if (prefix >= 1.0 && prefix == std::floor(prefix)) {
            const int zone = static_cast<int>(prefix);
            if (onThree && zone == meridian / 3) {
                p.zoneWidth = 3;
            } else if (onSix && zone == (meridian + 3) / 6) {
                p.zoneWidth = 6;
            }
            // A prefix that fits neither zone width leaves zoneWidth as it was, so the false
            // easting stays unchanged, prefix and all.
            if (p.zoneWidth != 0) {
                p.zoneNumber = p.zonePrefix = zone;
                p.falseEasting = 500000.0;
            }
        } else if (p.falseEasting == 500000.0 && (onThree || onSix)) {
            // Without a prefix, a meridian on both grids, such as 117, is a 3° zone (39) only when
            // the name says so. Otherwise it is a 6° zone (20). Meridian 114 is on the 3° grid
            // only, so it gives zone 38.
            p.zoneWidth = (saysThree && onThree) || !onSix ? 3 : 6;
            p.zoneNumber = p.zoneWidth == 3 ? meridian / 3 : (meridian + 3) / 6;
            p.zonePrefix = 0;
        }
    }
    // The ranges are checked after a recognised zone number has been moved out of the false
    // easting, so 38500000 is checked as 500000.
    if (!InRange(p.k0, kScaleRange) || !InRange(p.falseEasting, kFalseEastingRange) ||
        !InRange(p.falseNorthing, kFalseNorthingRange)) {
        Refuse("坐标系“" + NameOf(srs) + "”的比例因子或东、北偏移超出范围");
    }
    system.projection = p;
    return system;
}

// As a GIS reads the coordinates: the zone number is part of the easting.
CoordinateSystem WithPrefixInEasting(CoordinateSystem system) {
    if (system.projection && system.projection->zonePrefix != 0) {
        // For zone 38 the stored 500000 becomes 38500000, which is how the exported definition
        // carries the zone number.
        system.projection->falseEasting += system.projection->zonePrefix * 1e6;
    }
    return system;
}

}  // namespace

CoordinateSystem SystemFromDefinition(const std::string& definition) {
    // Errors GDAL would print while parsing are quieted for the lifetime of `quiet`. The outcome
    // is taken from the return codes alone.
    StartGdal();  // proj.db found where the program keeps it
    const QuietGdalErrors quiet;
    OGRSpatialReference srs;
    if (srs.SetFromUserInput(definition.c_str()) != OGRERR_NONE) {
        // A long definition is shown cut to 60 bytes with an ellipsis. Its first 40 bytes label
        // any later refusal.
        std::string shown = definition.substr(0, 60);
        Refuse("无法读取坐标系定义“" + shown + (definition.size() > 60 ? "…" : "") + "”");
    }
    return FromSpatialReference(srs, definition.substr(0, 40));
}

CoordinateSystem SystemFromFile(const std::string& path) {
    if (const auto reason = NotAFileReason(path)) {
        Refuse("坐标系文件“" + path + "”无法读取：" + *reason);
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string definition = text.str();
    // A byte-order mark and trailing whitespace are removed before parsing, so a file made only of
    // them counts as empty.
    if (definition.starts_with("\xEF\xBB\xBF")) {
        definition.erase(0, 3);
    }
    while (!definition.empty() && std::isspace(static_cast<unsigned char>(definition.back()))) {
        definition.pop_back();
    }
    const QuietGdalErrors quiet;
    OGRSpatialReference srs;
    if (definition.empty() || srs.SetFromUserInput(definition.c_str()) != OGRERR_NONE) {
        Refuse("坐标系文件“" + path + "”不是可读的坐标系定义（WKT、.prj 或 PROJ 字符串）");
    }
    // The file name after the last '/' labels messages. For a path with no '/', rfind gives npos
    // and npos + 1 is 0, so the whole path is used.
    return FromSpatialReference(srs, path.substr(path.rfind('/') + 1));
}

std::string SystemWkt2(const CoordinateSystem& system) {
    OGRSpatialReference reference;
    FillSpatialReference(WithPrefixInEasting(system), reference);
    // The null-terminated option list asks for WKT2_2019 split over lines. GDAL allocates the
    // text, so it is released with CPLFree.
    const char* options[] = {"FORMAT=WKT2_2019", "MULTILINE=YES", nullptr};
    char* wkt = nullptr;
    reference.exportToWkt(&wkt, options);
    std::string out = wkt == nullptr ? "" : wkt;
    CPLFree(wkt);
    return out;
}

std::string SystemProjString(const CoordinateSystem& system) {
    OGRSpatialReference reference;
    FillSpatialReference(WithPrefixInEasting(system), reference);
    char* text = nullptr;
    reference.exportToProj4(&text);
    std::string out = text == nullptr ? "" : text;
    CPLFree(text);
    // Trailing spaces are trimmed from the PROJ string that exportToProj4 returns.
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

bool IsImportSpelling(const std::string& text) {
    return text.starts_with('@') || Lower(text.substr(0, 5)) == "epsg:";
}

CoordinateSystem ImportSystem(const std::string& text) {
    if (text.starts_with('@')) {
        return SystemFromFile(text.substr(1));
    }
    // Callers pass only text for which IsImportSpelling holds. Without the '@' prefix, the text
    // starts with the five characters "epsg:" in some case, and the rest is the code.
    const std::string digits = text.substr(5);
    // At most nine digits keeps the code below 10⁹, inside int, so std::atoi cannot overflow.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(),
                     [](unsigned char c) { return std::isdigit(c); })) {
        Refuse("“" + text + "”不是EPSG代码（应为 EPSG:数字，如 EPSG:4526）");
    }
    const QuietGdalErrors quiet;
    OGRSpatialReference srs;
    if (srs.importFromEPSG(std::atoi(digits.c_str())) != OGRERR_NONE) {
        Refuse("PROJ的数据库中没有坐标系 EPSG:" + digits);
    }
    // The label is respelled "EPSG:" whatever case the user typed.
    return FromSpatialReference(srs, "EPSG:" + digits);
}

}  // namespace wayfrel
