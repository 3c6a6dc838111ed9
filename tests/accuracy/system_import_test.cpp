// Systems from EPSG codes, ArcGIS .prj files and WKT2: every projected system
// of the three Chinese families in PROJ's database read and compared with the
// spelling its name gives (an independent reading: the name, not the
// parameters), .prj files of each family, a round trip, the refusals.
#include <gtest/gtest.h>
#include <proj.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include "formats/system_import.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

// Runs ImportSystem and returns the message of the SystemImportError it throws. An accepted text
// yields an empty string, so it can never match an expected message. Any other exception type
// escapes and fails the test.
std::string Refusal(const std::string& text) {
    try {
        ImportSystem(text);
    } catch (const SystemImportError& e) {
        return e.what();
    }
    return "";
}

// What Wayfrel calls the system a name from the registry gives.
std::string SpellingFromName(const std::string& name) {
    // Compiled once and matched against the whole name. Groups: 1 the datum, 2 the optional
    // "3-degree ", 4 a zone number, 5 the meridian of a "CM nnnE" name, 6 the number of an "nnN"
    // name. A name of another shape returns "", which the caller asserts against.
    static const std::regex pattern(
        R"(^(CGCS2000|Xian 1980|Beijing 1954) / (3-degree )?Gauss-Kruger (zone (\d+)|CM (\d+)E|(\d+)N)$)");
    std::smatch m;
    if (!std::regex_match(name, m, pattern)) {
        return "";
    }
    const std::string datum = m[1] == "CGCS2000"    ? "cgcs2000"
                              : m[1] == "Xian 1980" ? "xa80"
                                                    : "bj54";
    const bool three = m[2].matched;
    // A name that gives "zone N" keeps N as written and gets no ",prefix=no".
    if (m[4].matched) {
        return datum + (three ? ":zone3=" : ":zone6=") + m[4].str();
    }
    // 3-degree zones divide the meridian by 3, so CM 114E gives 38. 6-degree zones use (meridian +
    // 3) / 6, so CM 111E gives 19. The "nnN" form takes its number directly, so 13N gives
    // zone6=13. These agree with the .prj fixtures below.
    const int zone =
        m[5].matched ? (three ? std::stoi(m[5]) / 3 : (std::stoi(m[5]) + 3) / 6) : std::stoi(m[6]);
    // Names spelled by meridian or by "N" both end in ",prefix=no".
    return datum + (three ? ":zone3=" : ":zone6=") + std::to_string(zone) + ",prefix=no";
}

TEST(SystemImport, EveryChineseGaussKrugerCodeIsWayfrelsOwnSystem) {
    PJ_CONTEXT* context = proj_context_create();
    PROJ_CRS_LIST_PARAMETERS* parameters = proj_get_crs_list_parameters_create();
    PJ_TYPE projected = PJ_TYPE_PROJECTED_CRS;
    // types points at the local projected, which stays in scope until the database query below has
    // returned.
    parameters->types = &projected;
    parameters->typesCount = 1;
    parameters->allow_deprecated = 1;  // Beijing-1954 / Gauss-Kruger 13N…23N
    int count = 0;
    PROJ_CRS_INFO** list =
        proj_get_crs_info_list_from_database(context, "EPSG", parameters, &count);
    // Counters per family, indexed by `which`.
    int families[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const std::string name = list[i]->name;
        // The " /" after the datum keeps the match to projected names of the three families; every
        // other system in the list is skipped.
        const int which = name.starts_with("CGCS2000 /")       ? 0
                          : name.starts_with("Xian 1980 /")    ? 1
                          : name.starts_with("Beijing 1954 /") ? 2
                                                               : -1;
        if (which < 0) {
            continue;
        }
        ++families[which];
        // Any failure in this iteration then reports the EPSG code and name.
        SCOPED_TRACE(std::string(list[i]->code) + " " + name);
        const std::string expected = SpellingFromName(name);
        // Stops the test when a family name does not fit the pattern, rather than comparing
        // against "".
        ASSERT_FALSE(expected.empty());
        // The spelling read from PROJ by code must equal the one derived only from the name.
        EXPECT_EQ(PrintSystemSpelling(ImportSystem(std::string("EPSG:") + list[i]->code)),
                  expected);
    }
    // The list goes first, then the parameters, then the context it was created in.
    proj_crs_info_list_destroy(list);
    proj_get_crs_list_parameters_destroy(parameters);
    proj_context_destroy(context);
    std::printf("EPSG codes read: CGCS2000 %d, Xi'an-1980 %d, Beijing-1954 %d\n", families[0],
                families[1], families[2]);
    // The test fails when the database lists a different number of systems for any family.
    EXPECT_EQ(families[0], 64);
    EXPECT_EQ(families[1], 64);
    EXPECT_EQ(families[2], 75);
    // The geographic systems.
    EXPECT_EQ(PrintSystemSpelling(ImportSystem("EPSG:4490")), "cgcs2000");
    // The authority prefix is accepted in lower case too.
    EXPECT_EQ(PrintSystemSpelling(ImportSystem("epsg:4214")), "bj54");
    EXPECT_EQ(PrintSystemSpelling(ImportSystem("EPSG:4610")), "xa80");
    EXPECT_EQ(PrintSystemSpelling(ImportSystem("EPSG:4326")), "wgs84");
}

TEST(SystemImport, ArcGisPrjFilesOfEachFamily) {
    // The folder comes from the build-time macro; each case file is appended to it.
    const std::string folder = std::string(WAYFREL_FIXTURES_DIR) + "/prj/";
    const struct {
        const char* file;
        const char* spelling;
    } cases[] = {
        {"CGCS2000_3_Degree_GK_CM_114E.prj", "cgcs2000:zone3=38,prefix=no"},
        {"CGCS2000_3_Degree_GK_Zone_38.prj", "cgcs2000:zone3=38"},
        {"Xian_1980_3_Degree_GK_Zone_39.prj", "xa80:zone3=39"},
        {"Xian_1980_GK_CM_111E.prj", "xa80:zone6=19,prefix=no"},
        {"Beijing_1954_GK_Zone_20.prj", "bj54:zone6=20"},
        {"Beijing_1954_3_Degree_GK_CM_117E.prj", "bj54:zone3=39,prefix=no"},
        {"WGS_1984_UTM_Zone_50N.prj", "wgs84:lo=117,k0=0.9996"},
        {"Local_TM_Krassovsky.prj", "custom:a=6378245,rf=298.3,lo=113.3,fe=50000,fn=-3400000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The "@" prefix makes ImportSystem read the text as a file path, as the refusal
        // "@/no/such.prj" shows.
        EXPECT_EQ(PrintSystemSpelling(ImportSystem(std::string("@") + folder + c.file)),
                  c.spelling);
    }
}

TEST(SystemImport, Wkt2AndProjStringsGoRoundTrip) {
    for (const char* spelling :
         {"cgcs2000:zone3=38", "xa80:zone6=19,prefix=no",
          "bj54:zone3=39,dx=15.8,dy=-154.4,dz=-82.3",
          "custom:a=6378245,rf=298.3,lo=113.3,fe=50000,fn=-3400000",
          "cgcs2000:lo=114,k0=0.9996,fn=-3000000", "wgs84", "xa80:dx=10,dy=20,dz=30,rx=1,ppm=2"}) {
        SCOPED_TRACE(spelling);
        // Each spelling must survive spelling → system → WKT2 → system → spelling unchanged, shift
        // parameters included.
        const CoordinateSystem system = ParseSystemSpelling(spelling);
        const std::string wkt = SystemWkt2(system);
        // Checks that a WKT2 CRS was produced before reading it back, and prints the WKT on
        // failure.
        ASSERT_NE(wkt.find("CRS["), std::string::npos) << wkt;
        EXPECT_EQ(PrintSystemSpelling(SystemFromDefinition(wkt)), spelling) << wkt;
        // The same system also goes out as a PROJ string and is read back through
        // SystemFromDefinition.
        const std::string proj = SystemProjString(system);
        const CoordinateSystem again = SystemFromDefinition(proj);
        // A PROJ string names no datum: the ellipsoid and parameters survive
        // (the meridian through radians, to 10⁻¹²°).
        ASSERT_EQ(again.projection.has_value(), system.projection.has_value()) << proj;
        if (system.projection) {
            EXPECT_NEAR(again.projection->centralMeridian, system.projection->centralMeridian,
                        1e-12);
            EXPECT_EQ(again.projection->zonePrefix, system.projection->zonePrefix) << proj;
            EXPECT_EQ(again.projection->falseEasting, system.projection->falseEasting) << proj;
            EXPECT_EQ(again.projection->k0, system.projection->k0) << proj;
        }
    }
}

// Each text must be refused with exactly its message. The cases cover an unsupported projection, a
// malformed code, an unknown code, a non-horizontal system, a meridian out of range and an
// unreadable file.
TEST(SystemImport, OtherSystemsAreRefusedByName) {
    const struct {
        std::string text, message;
    } cases[] = {
        {"EPSG:3857",
         "坐标系“WGS 84 / "
         "Pseudo-Mercator”的投影“Mercator_1SP”不受支持：只能使用高斯-克吕格（横轴墨卡托）投影"},
        {"EPSG:4547x", "“EPSG:4547x”不是EPSG代码（应为 EPSG:数字，如 EPSG:4526）"},
        {"EPSG:1", "PROJ的数据库中没有坐标系 EPSG:1"},
        {"EPSG:5773",
         "坐标系“EGM96 "
         "height”（EPSG:5773）不受支持：只能使用经纬度坐标系或高斯-克吕格（横轴墨卡托）投影坐标系"},
        {"EPSG:2229",
         "坐标系“NAD83 / California zone 5 "
         "(ftUS)”的投影“Lambert_Conformal_Conic_2SP”不受支持：只能使用高斯-"
         "克吕格（横轴墨卡托）投影"},
        {"EPSG:32719", "坐标系“WGS 84 / UTM zone 19S”的中央子午线-69.000000°超出范围（0～180°E）"},
        {"@/no/such.prj", "坐标系文件“/no/such.prj”无法读取：文件或文件夹不存在"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Refusal(c.text), c.message);
    }
}

}  // namespace
}  // namespace wayfrel
