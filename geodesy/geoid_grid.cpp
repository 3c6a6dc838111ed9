/*
 * Looks up the height anomaly ζ in a regular latitude/longitude grid by bilinear interpolation,
 * after GeoidGridProblem has checked the grid's layout. Lookups report outside or missing as a
 * status; GeoidHeight turns that status into a GeoidError whose message can be said again with a
 * point's name. Grids are found through one process-wide loader that must be installed first, and
 * GeoidModel::Grid loads its grid through it on first use.
 */
#include "geoid_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wayfrel {

bool GeoidGrid::FullWorldLongitude() const {
    // For example, west −180 with a 1° step and 360 columns gives East 179, and 179 + 180 + 1 =
    // 360, so the grid wraps.
    return East() - west + longitudeStep >= 360.0 - 1e-8;
}

// The checks run in order and the first failure is returned. The steps come first because North()
// and East() use them, and the row and column counts come before the values' count.
std::optional<std::string> GeoidGridProblem(const GeoidGrid& grid) {
    const auto finite = [](double v) { return std::isfinite(v); };
    if (!finite(grid.latitudeStep) || !finite(grid.longitudeStep) || grid.latitudeStep <= 0.0 ||
        grid.longitudeStep <= 0.0) {
        return "格网间隔不是正数";
    }
    if (grid.rows < 2 || grid.columns < 2) {
        return "格网至少需要2行2列";
    }
    if (!finite(grid.south) || !finite(grid.west) || grid.south < -90.0 - 1e-9 ||
        grid.North() > 90.0 + 1e-9) {
        return "纬度范围超出±90°";
    }
    if (grid.west < -360.0 || grid.East() > 360.0 || grid.East() - grid.west > 360.0 + 1e-8) {
        return "经度范围超出一周";
    }
    // The multiplication is done in size_t, and rows and columns are already at least 2 here.
    if (grid.values.size() != static_cast<std::size_t>(grid.rows) * grid.columns) {
        return "数据个数与行列数不符";
    }
    return std::nullopt;
}

namespace {

bool IsMissing(const GeoidGrid& grid, float value) {
    return std::isnan(value) || (grid.missing && value == *grid.missing);
}

}  // namespace

GeoidValue GeoidAt(const GeoidGrid& grid, double latitude, double longitude) {
    // A latitude outside [south, North()], or any non-finite input, is outside the grid.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || latitude < grid.south ||
        latitude > grid.North()) {
        return {};
    }
    // The point's column: longitudes one turn apart are the same point.
    double x = (longitude - grid.west) / grid.longitudeStep;
    const bool round = grid.FullWorldLongitude();
    if (round) {
        // The inner fmod may be negative, so 360 is added and fmod taken again to land in [0,
        // 360). With west −180 and longitude 190: 370 → 10 → 370 → 10, the column of −170°.
        x = std::fmod(std::fmod(longitude - grid.west, 360.0) + 360.0, 360.0) / grid.longitudeStep;
    } else {
        double lon = longitude;
        // A single turn is tried: on a grid from 0° to 90°, −350° becomes 10°.
        if (lon < grid.west) {
            lon += 360.0;
        } else if (lon > grid.East()) {
            lon -= 360.0;
        }
        if (lon < grid.west || lon > grid.East()) {
            return {};
        }
        x = (lon - grid.west) / grid.longitudeStep;
    }
    double y = (latitude - grid.south) / grid.latitudeStep;
    int ix = static_cast<int>(std::floor(x));
    int iy = static_cast<int>(std::floor(y));
    // The clamp keeps points on the north or east edge, and rounding just past it, on the last
    // cell.
    ix = std::min(std::max(ix, 0), grid.columns - 1);
    iy = std::min(std::max(iy, 0), grid.rows - 1);
    x -= ix;
    y -= iy;
    int ix2 = ix + 1;
    if (ix2 >= grid.columns) {
        // On a wrapping grid the last column's neighbour is column 0. Otherwise the last column is
        // its own neighbour, and its fraction there is 0.
        ix2 = round ? 0 : grid.columns - 1;
    }
    const int iy2 = std::min(iy + 1, grid.rows - 1);
    const auto at = [&](int column, int row) {
        return grid.values[static_cast<std::size_t>(row) * grid.columns + column];
    };
    const float corner[4] = {at(ix, iy), at(ix2, iy), at(ix, iy2), at(ix2, iy2)};
    const double weight[4] = {(1.0 - x) * (1.0 - y), x * (1.0 - y), (1.0 - x) * y, x * y};
    double value = 0.0;
    for (int i = 0; i < 4; ++i) {
        // A missing node with zero weight is skipped, so a point exactly on a good node next to a
        // gap still gets a value.
        if (IsMissing(grid, corner[i])) {
            if (weight[i] > 0.0) {
                return {GeoidLookup::kMissing, 0.0};
            }
            continue;
        }
        value += corner[i] * weight[i];
    }
    return {GeoidLookup::kValue, value};
}

std::string GeoidRefusal(const GeoidGrid& grid, const std::string& point, double latitude,
                         double longitude, GeoidLookup status) {
    return GeoidRefusal(grid.name, grid.south, grid.North(), grid.west, grid.East(), point,
                        latitude, longitude, status);
}

std::string GeoidRefusal(const std::string& gridName, double south, double north, double west,
                         double east, const std::string& point, double latitude, double longitude,
                         GeoidLookup status) {
    char where[96];
    std::snprintf(where, sizeof where, "（B=%.6f°，L=%.6f°）", latitude, longitude);
    // An unnamed refusal starts with the bare "点"; NamedFor relies on that prefix.
    std::string text = point.empty() ? std::string("点") : "点“" + point + "”";
    text += where;
    if (status == GeoidLookup::kMissing) {
        return text + "处高程异常模型“" + gridName + "”没有数值（缺值）";
    }
    char bounds[160];
    std::snprintf(bounds, sizeof bounds, "（B %.4f°～%.4f°，L %.4f°～%.4f°）", south, north, west,
                  east);
    return text + "在高程异常模型“" + gridName + "”的范围" + bounds + "之外";
}

double GeoidHeight(const GeoidGrid& grid, const std::string& point, double latitude,
                   double longitude) {
    const GeoidValue v = GeoidAt(grid, latitude, longitude);
    if (v.status != GeoidLookup::kValue) {
        // Only an unnamed refusal keeps its status; a named message is final, and NamedFor returns
        // it unchanged.
        if (point.empty()) {
            throw GeoidError(grid, latitude, longitude, v.status);
        }
        throw GeoidError(GeoidRefusal(grid, point, latitude, longitude, v.status));
    }
    return v.zeta;
}

std::string GeoidError::NamedFor(const std::string& point) const {
    if (!status_) {
        return what();
    }
    // The bounds are in the message already; said again with the name.
    const std::string unnamed = what();
    const std::string prefix = "点";
    // prefix.size() counts UTF-8 bytes, which matches the bytes of what(), so substr cuts exactly
    // after the prefix.
    return prefix + "“" + point + "”" + unnamed.substr(prefix.size());
}

namespace {
// Null until InstallGeoidLoader is called; each install replaces the previous loader.
GeoidLoader installedLoader = nullptr;
}

void InstallGeoidLoader(GeoidLoader loader) {
    installedLoader = loader;
}

std::shared_ptr<const GeoidGrid> LoadGeoid(const std::string& spelling) {
    if (installedLoader == nullptr) {
        throw GeoidError("无法读取高程异常模型“" + spelling + "”");
    }
    return installedLoader(spelling);
}

const GeoidGrid& GeoidModel::Grid() const {
    if (!grid) {
        // The grid is mutable so that the const Grid() can cache it. If LoadGeoid throws, grid
        // stays empty and the next call tries again.
        grid = LoadGeoid(spelling);
    }
    return *grid;
}

}  // namespace wayfrel
