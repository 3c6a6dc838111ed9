/*
 * Reads geoid grid files into GeoidGrid. Files ending in .gtx or .ggf are read whole and parsed by
 * formats/geoid_file.h; every other ending goes through GDAL's raster drivers and is converted
 * here to south-first rows of float heights. LoadGeoidGrid caches each grid by its spelling behind
 * a mutex and resolves "egm96" through FindEgm96. InstallGeoidFiles hands LoadGeoidGrid to the
 * geodesy code as its loader.
 */
#include "formats/gdal_geoid.h"
#include "formats/gdal_start.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "formats/gdal_file_check.h"
#include "formats/geoid_file.h"

namespace wayfrel {
namespace {

std::string FileName(const std::string& path) {
    // Only '/' separates folders. With no slash, rfind gives npos and npos + 1 wraps to 0, so the
    // whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

// Returns the name's last extension in lower case, e.g. "EGM96.GTX" → "gtx"; a name without a dot
// gives "".
std::string Ending(const std::string& path) {
    const std::string name = FileName(path);
    const std::size_t dot = name.rfind('.');
    std::string out = dot == std::string::npos ? "" : name.substr(dot + 1);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

[[noreturn]] void Refuse(const std::string& path, const std::string& what) {
    throw GeoidError("高程异常模型文件“" + FileName(path) + "”" + what);
}

// The whole file goes into memory before parsing; the parser gets the bare file name for its
// messages, plus the bytes.
GeoidGrid ReadWhole(const std::string& path,
                    GeoidGrid (*read)(const std::string&, std::string_view)) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Refuse(path, "无法打开");
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        Refuse(path, "读取失败");
    }
    return read(FileName(path), bytes.str());
}

GeoidGrid ReadThroughGdal(const std::string& path) {
    StartGdal();
    const QuietGdalErrors quiet;
    // Only these drivers are tried, so a file in any other raster format is refused rather than
    // read.
    const char* const drivers[] = {"GTiff", "ISG", "BYN", "NGSGEOID", "GTX", nullptr};
    std::unique_ptr<GDALDataset> data(GDALDataset::FromHandle(
        GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, drivers, nullptr, nullptr)));
    if (!data) {
        Refuse(path, "不是可读的格网（支持GTX、GGF、GeoTIFF、ISG、BYN、NGS .bin）");
    }
    if (data->GetRasterCount() < 1) {
        Refuse(path, "没有数据波段");
    }
    // A grid with no spatial reference is taken as latitude/longitude; only a declared
    // non-geographic one is refused.
    if (const OGRSpatialReference* srs = data->GetSpatialRef();
        srs != nullptr && !srs->IsGeographic()) {
        Refuse(path, "不是经纬度格网");
    }
    double t[6];
    if (data->GetGeoTransform(t) != CE_None) {
        Refuse(path, "没有格网的地理位置");
    }
    // t[2] and t[4] are the rotation terms. t[1] must be positive (west to east), while t[5] may
    // have either sign.
    if (t[2] != 0.0 || t[4] != 0.0 || t[1] <= 0.0 || t[5] == 0.0) {
        Refuse(path, "格网有旋转或间隔为零");
    }
    const int columns = data->GetRasterXSize();
    const int rows = data->GetRasterYSize();
    // Computed in double so rows × columns cannot overflow int before the comparison.
    if (static_cast<double>(rows) * columns > kMostGeoidNodes) {
        Refuse(path, "格网太大（超过5000万个格网点）");
    }
    GDALRasterBand* band = data->GetRasterBand(1);
    GeoidGrid grid;
    grid.name = FileName(path);
    grid.rows = rows;
    grid.columns = columns;
    grid.longitudeStep = t[1];
    grid.latitudeStep = std::fabs(t[5]);
    // GDAL's origin is a pixel's outer corner, while the nodes are pixel centres half a step in.
    // Example: t[3] = 1, t[5] = −0.25 and 4 rows give south = 1 + 3.5 × (−0.25) = 0.125, the
    // centre of the bottom row.
    grid.west = t[0] + 0.5 * t[1];
    const bool northFirst = t[5] < 0.0;
    grid.south = northFirst ? t[3] + (rows - 0.5) * t[5] : t[3] + 0.5 * t[5];
    // Longitudes of 180° and more move to the western half, e.g. a west of 180.125 becomes
    // −179.875.
    if (grid.west >= 180.0) {
        grid.west -= 360.0;
    }
    std::vector<float> raw(static_cast<std::size_t>(rows) * columns);
    if (band->RasterIO(GF_Read, 0, 0, columns, rows, raw.data(), columns, rows, GDT_Float32, 0,
                       0) != CE_None) {
        Refuse(path, std::string("读取失败：") + CPLGetLastErrorMsg());
    }
    int hasNoData = 0;
    const double noData = band->GetNoDataValue(&hasNoData);
    int hasScale = 0, hasOffset = 0;
    const double scale = band->GetScale(&hasScale);
    const double offset = band->GetOffset(&hasOffset);
    grid.values.resize(raw.size());
    for (int r = 0; r < rows; ++r) {
        // When t[5] < 0, GDAL rows run north to south; they are stored reversed so that row 0 is
        // the southernmost.
        const int row = northFirst ? rows - 1 - r : r;
        for (int c = 0; c < columns; ++c) {
            const float v = raw[static_cast<std::size_t>(r) * columns + c];
            float& out = grid.values[static_cast<std::size_t>(row) * columns + c];
            // The no-data value is compared after conversion to float, because the pixels were
            // read as Float32. Matching pixels become NaN and skip scale and offset.
            if (hasNoData && v == static_cast<float>(noData)) {
                out = std::nanf("");
            } else {
                out = static_cast<float>(v * (hasScale ? scale : 1.0) + (hasOffset ? offset : 0.0));
            }
        }
    }
    if (const auto problem = GeoidGridProblem(grid)) {
        Refuse(path, "不是可用的格网：" + *problem);
    }
    return grid;
}

}  // namespace

// The file check comes first, so a missing file or a folder gets the same message whatever its
// ending.
GeoidGrid ReadGeoidFile(const std::string& path) {
    if (const auto reason = NotAFileReason(path)) {
        Refuse(path, "无法读取：" + *reason);
    }
    const std::string ending = Ending(path);
    if (ending == "gtx") {
        return ReadWhole(path, ReadGtxGrid);
    }
    if (ending == "ggf") {
        return ReadWhole(path, ReadGgfGrid);
    }
    return ReadThroughGdal(path);
}

std::optional<std::string> FindEgm96() {
    std::vector<std::string> folders;
    // The environment folders are tried before the two fixed ones, in this order; the first folder
    // holding egm96_15.gtx as a file wins.
    for (const char* variable : {"PROJ_DATA", "PROJ_LIB"}) {
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
            folders.emplace_back(value);
        }
    }
    folders.emplace_back("/usr/share/proj");
    folders.emplace_back("/usr/local/share/proj");
    for (const std::string& folder : folders) {
        const std::string path = folder + "/egm96_15.gtx";
        if (!NotAFileReason(path)) {
            return path;
        }
    }
    return std::nullopt;
}

std::shared_ptr<const GeoidGrid> LoadGeoidGrid(const std::string& spelling) {
    // The cache is keyed by spelling, not by resolved path, so "egm96" and that file's full path
    // are read separately. The lock is held while a file is read, so concurrent callers wait and
    // each spelling is read once.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const GeoidGrid>> loaded;
    const std::lock_guard lock(mutex);
    if (const auto found = loaded.find(spelling); found != loaded.end()) {
        return found->second;
    }
    std::string path = spelling;
    if (spelling == kEgm96Spelling) {
        const std::optional<std::string> egm96 = FindEgm96();
        if (!egm96) {
            throw GeoidError(
                "找不到EGM96高程异常模型（egm96_15.gtx，在 /usr/share/proj）：请安装 proj-data");
        }
        path = *egm96;
    }
    // A failed read throws before emplace, so nothing is cached and the next call tries again.
    auto grid = std::make_shared<const GeoidGrid>(ReadGeoidFile(path));
    loaded.emplace(spelling, grid);
    return grid;
}

void InstallGeoidFiles() {
    InstallGeoidLoader(&LoadGeoidGrid);
}

}  // namespace wayfrel
