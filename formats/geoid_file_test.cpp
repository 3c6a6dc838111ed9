/*
 * Tests the geoid readers against small fixture grids and against broken copies of them. The first
 * test reads one 5 × 6 grid at 0.25° from 30°N 114°E in seven file formats and checks that each
 * gives the same heights, edges and missing cell. The second checks the wording of GeoidHeight's
 * refusals, and the third corrupts GTX and GGF bytes and compares the exact messages. The last,
 * skipped without proj-data, checks that EGM96 is cached and wraps across the date line.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "formats/gdal_geoid.h"
#include "formats/geoid_file.h"

namespace wayfrel {
namespace {

const std::string kFolder = std::string(WAYFREL_FIXTURES_DIR) + "/geoid/";

// The fixtures' values (make_fixtures.py): bilinear in the row and column, so
// the interpolation must give them exactly between the nodes too.
double Expected(double latitude, double longitude) {
    // r and c count 0.25° steps from the south-west node: (30.1, 114.37) gives r = 0.4 and c =
    // 1.48, so -10 + 0.2 + 0.37 + 0.074 = -9.356.
    const double r = (latitude - 30.0) / 0.25, c = (longitude - 114.0) / 0.25;
    return -10.0 + 0.5 * r + 0.25 * c + 0.125 * r * c;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

template <typename F>
std::string ErrorOf(F read) {
    try {
        read();
    } catch (const GeoidError& e) {
        return e.what();
    }
    return "";
}

TEST(GeoidFile, EveryFormatGivesTheSameZetaAndRefusesTheSamePoints) {
    // The points cover a node, cell interiors, the northern edge (31.0) and the eastern edge
    // (115.25), all of which must count as inside.
    const struct {
        double latitude, longitude;
    } points[] = {{30.0, 114.0}, {30.1, 114.37}, {30.99, 115.0},
                  {31.0, 114.5}, {30.6, 115.25}, {30.25, 114.75}};
    // NGS .bin has no "no value": its north-east node holds the formula's.
    const struct {
        const char* file;
        bool marksMissing;
    } files[] = {{"small.gtx", true}, {"small.ggf", true}, {"small-north-first.ggf", true},
                 {"small.tif", true}, {"small.isg", true}, {"small.byn", true},
                 {"small.bin", false}};
    // Every format must describe the same 5 rows × 6 columns from 30°N 114°E.
    for (const auto& [file, marksMissing] : files) {
        SCOPED_TRACE(file);
        const GeoidGrid grid = ReadGeoidFile(kFolder + file);
        EXPECT_EQ(grid.rows, 5);
        EXPECT_EQ(grid.columns, 6);
        EXPECT_NEAR(grid.south, 30.0, 1e-12);
        EXPECT_NEAR(grid.west, 114.0, 1e-12);
        for (const auto& p : points) {
            const GeoidValue v = GeoidAt(grid, p.latitude, p.longitude);
            ASSERT_EQ(v.status, GeoidLookup::kValue) << p.latitude << " " << p.longitude;
            EXPECT_NEAR(v.zeta, Expected(p.latitude, p.longitude), 1e-6);
        }
        // Outside, and in the cell of the missing north-east node.
        EXPECT_EQ(GeoidAt(grid, 29.99, 114.5).status, GeoidLookup::kOutside);
        // 29.99° lies just south of the grid and 115.26° just east of its last column at 115.25°.
        EXPECT_EQ(GeoidAt(grid, 30.5, 115.26).status, GeoidLookup::kOutside);
        // Both points lie in the cell whose north-east corner, (31°, 115.25°), is the missing
        // node.
        for (const auto& [latitude, longitude] :
             {std::pair{30.9, 115.1}, std::pair{31.0, 115.25}}) {
            const GeoidValue v = GeoidAt(grid, latitude, longitude);
            if (marksMissing) {
                EXPECT_EQ(v.status, GeoidLookup::kMissing);
            } else {
                ASSERT_EQ(v.status, GeoidLookup::kValue);
                EXPECT_NEAR(v.zeta, Expected(latitude, longitude), 1e-6);
            }
        }
    }
}

TEST(GeoidFile, RefusalsNameThePointAndTheGrid) {
    const GeoidGrid grid = ReadGeoidFile(kFolder + "small.gtx");
    // The range in the message is 30 + 4 × 0.25 = 31 north and 114 + 5 × 0.25 = 115.25 east.
    EXPECT_EQ(ErrorOf([&] { GeoidHeight(grid, "P7", 29.5, 114.5); }),
              "点“P7”（B=29.500000°，L=114.500000°）在高程异常模型“small.gtx”的范围"
              "（B 30.0000°～31.0000°，L 114.0000°～115.2500°）之外");
    EXPECT_EQ(ErrorOf([&] { GeoidHeight(grid, "Q2", 30.9, 115.1); }),
              "点“Q2”（B=30.900000°，L=115.100000°）处高程异常模型“small.gtx”没有数值（缺值）");
}

TEST(GeoidFile, ABrokenFileIsRefusedSayingWhatIsWrong) {
    const std::string gtx = Bytes(kFolder + "small.gtx");
    const std::string ggf = Bytes(kFolder + "small.ggf");
    std::string badSignature = ggf;
    // Offset 3 lies inside the signature, which runs from offset 2 to 15.
    badSignature[3] = 'X';
    std::string badMaximum = ggf;
    const double wrong = 40.0;
    // Overwrites the latitude maximum at offset 56, so it no longer equals south plus four steps.
    std::memcpy(badMaximum.data() + 56, &wrong, 8);
    std::string zeroStep = gtx;
    // Zeroes the latitude step at offset 16.
    std::memset(zeroStep.data() + 16, 0, 8);
    std::string hugeGrid = gtx;
    const unsigned char big[4] = {0x10, 0, 0, 0};
    // Read big-endian, the rows become 0x10000000 = 268435456; times 6 columns, that is far above
    // the 50 million limit.
    std::memcpy(hugeGrid.data() + 32, big, 4);
    const struct {
        std::string error, expected;
    } cases[] = {
        {ErrorOf([&] { ReadGtxGrid("a.gtx", gtx.substr(0, gtx.size() - 4)); }),
         "高程异常模型文件“a."
         "gtx”不是可用的GTX格网：文件长度156字节与表头的5行×6列（应为160字节）不符"},
        {ErrorOf([&] { ReadGtxGrid("a.gtx", gtx.substr(0, 20)); }),
         "高程异常模型文件“a.gtx”不是可用的GTX格网：文件不足40字节的表头"},
        {ErrorOf([&] { ReadGtxGrid("a.gtx", zeroStep); }),
         "高程异常模型文件“a.gtx”不是可用的GTX格网：格网间隔不是正数"},
        {ErrorOf([&] { ReadGtxGrid("a.gtx", hugeGrid); }),
         "高程异常模型文件“a.gtx”不是可用的GTX格网：格网太大（超过5000万个格网点）"},
        {ErrorOf([&] { ReadGgfGrid("b.ggf", badSignature); }),
         "高程异常模型文件“b.ggf”不是可用的GGF格网：缺少“TNL GRID FILE”标记"},
        {ErrorOf([&] { ReadGgfGrid("b.ggf", badMaximum); }),
         "高程异常模型文件“b.ggf”不是可用的GGF格网：纬度最大值与最小值、间隔和行数不符"},
        {ErrorOf([&] { ReadGgfGrid("b.ggf", ggf + "x"); }),
         "高程异常模型文件“b."
         "ggf”不是可用的GGF格网：文件长度283字节与表头的5行×6列（应为282字节）不符"},
        {ErrorOf([&] { ReadGeoidFile(kFolder + "no-such.gtx"); }),
         "高程异常模型文件“no-such.gtx”无法读取：文件或文件夹不存在"},
        {ErrorOf([&] { ReadGeoidFile(kFolder + "make_fixtures.py"); }),
         "高程异常模型文件“make_fixtures.py”不是可读的格网（支持GTX、GGF、GeoTIFF、ISG、BYN、NGS "
         ".bin）"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error, c.expected);
    }
}

TEST(GeoidFile, Egm96IsFoundWhereProjDataPutsItAndGoesRoundTheEarth) {
    if (!FindEgm96()) {
        GTEST_SKIP() << "proj-data is not installed";
    }
    const std::shared_ptr<const GeoidGrid> grid = LoadGeoidGrid(kEgm96Spelling);
    EXPECT_EQ(grid, LoadGeoidGrid(kEgm96Spelling));  // read once
    // FullWorldLongitude must hold for the lookups across 180° below.
    EXPECT_TRUE(grid->FullWorldLongitude());
    // Between the last column (179.75°) and the first (−180°): the same value
    // from either side of the date line.
    const GeoidValue east = GeoidAt(*grid, 10.1, 179.9);
    // -180.1° is the same meridian as 179.9° (179.9 - 360), so the two lookups must agree.
    const GeoidValue west = GeoidAt(*grid, 10.1, -180.1);
    ASSERT_EQ(east.status, GeoidLookup::kValue);
    EXPECT_NEAR(east.zeta, west.zeta, 1e-9);
}

}  // namespace
}  // namespace wayfrel
