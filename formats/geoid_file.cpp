/*
 * Parses GTX and GGF geoid grids from a whole file's bytes into a GeoidGrid, refusing anything
 * inconsistent with a GeoidError that names the file, the format and the fault. Both readers take
 * header fields through Read at fixed offsets and check the node count with CheckNodes before
 * computing any size. They require the file length to match the header exactly and check bounds
 * and steps through GeoidGridProblem. Values are stored with the southern row and the western
 * column first. GTX keeps its no-value marker in grid.missing, while GGF reorders rows and columns
 * by its order flags, scales values to metres and turns its missing value into NaN.
 */
#include "formats/geoid_file.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace wayfrel {
namespace {

// Never returns; the message gives the file name, then the format, then the fault.
[[noreturn]] void Refuse(const std::string& name, const std::string& format,
                         const std::string& what) {
    throw GeoidError("高程异常模型文件“" + name + "”不是可用的" + format + "格网：" + what);
}

// Reads a T at byte offset at; the caller must already have checked that at + sizeof(T) fits in
// bytes. The bytes are reversed only when the file's order differs from the host's: a big-endian
// int32 00 00 00 05 read on a little-endian host is reversed and gives 5.
template <typename T>
T Read(std::string_view bytes, std::size_t at, bool bigEndian) {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, bytes.data() + at, sizeof(T));
    if (bigEndian != (std::endian::native == std::endian::big)) {
        for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
            std::swap(raw[i], raw[sizeof(T) - 1 - i]);
        }
    }
    T value;
    std::memcpy(&value, raw, sizeof(T));
    return value;
}

// Turns GeoidGridProblem's message, when there is one, into a refusal.
void CheckLayout(const std::string& name, const std::string& format, const GeoidGrid& grid) {
    if (const auto problem = GeoidGridProblem(grid)) {
        Refuse(name, format, *problem);
    }
}

// Because the counts are doubles, a negative int32 count fails the first test and rows × columns
// cannot overflow; 10000 × 6000 = 60 million nodes is refused.
void CheckNodes(const std::string& name, const std::string& format, double rows, double columns) {
    if (rows < 2 || columns < 2) {
        Refuse(name, format, "格网至少需要2行2列");
    }
    if (rows * columns > kMostGeoidNodes) {
        Refuse(name, format, "格网太大（超过5000万个格网点）");
    }
}

}  // namespace

GeoidGrid ReadGtxGrid(const std::string& name, std::string_view bytes) {
    const std::string format = "GTX";
    constexpr std::size_t kHeader = 40;
    // Checked first, so the fixed-offset reads below stay inside bytes.
    if (bytes.size() < kHeader) {
        Refuse(name, format, "文件不足40字节的表头");
    }
    GeoidGrid grid;
    grid.name = name;
    grid.south = Read<double>(bytes, 0, true);
    grid.west = Read<double>(bytes, 8, true);
    grid.latitudeStep = Read<double>(bytes, 16, true);
    grid.longitudeStep = Read<double>(bytes, 24, true);
    const std::int32_t rows = Read<std::int32_t>(bytes, 32, true);
    const std::int32_t columns = Read<std::int32_t>(bytes, 36, true);
    // The node count is checked before it is multiplied into a byte length.
    CheckNodes(name, format, rows, columns);
    grid.rows = rows;
    grid.columns = columns;
    // A west of 190° becomes -170°.
    if (grid.west >= 180.0) {
        grid.west -= 360.0;
    }
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    // The length must be exact: a 5 × 6 grid needs 40 + 4 × 30 = 160 bytes, so a file of 156 or
    // 161 bytes is refused.
    if (bytes.size() != kHeader + 4 * count) {
        Refuse(name, format,
               "文件长度" + std::to_string(bytes.size()) + "字节与表头的" + std::to_string(rows) +
                   "行×" + std::to_string(columns) + "列（应为" +
                   std::to_string(kHeader + 4 * count) + "字节）不符");
    }
    grid.values.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        grid.values[i] = Read<float>(bytes, kHeader + 4 * i, true);
    }
    // GTX values are kept as stored; this marker tells later lookups which nodes hold no value.
    grid.missing = -88.8888f;
    // Bounds and steps are checked on the finished grid, after its values are in.
    CheckLayout(name, format, grid);
    return grid;
}

GeoidGrid ReadGgfGrid(const std::string& name, std::string_view bytes) {
    const std::string format = "GGF";
    constexpr std::size_t kHeader = 146;
    if (bytes.size() < kHeader) {
        Refuse(name, format, "文件不足146字节的表头");
    }
    // The 14 bytes at offset 2 must be the signature, including its trailing NUL.
    if (bytes.substr(2, 14) != std::string_view("TNL GRID FILE\0", 14)) {
        Refuse(name, format, "缺少“TNL GRID FILE”标记");
    }
    // Version 1 adds a 16-byte footer, which the length check below counts.
    const std::uint16_t version = Read<std::uint16_t>(bytes, 0, false);
    if (version > 1) {
        Refuse(name, format, "版本" + std::to_string(version) + "未知（应为0或1）");
    }
    const double latMin = Read<double>(bytes, 48, false);
    const double latMax = Read<double>(bytes, 56, false);
    const double lonMin = Read<double>(bytes, 64, false);
    const double lonMax = Read<double>(bytes, 72, false);
    GeoidGrid grid;
    grid.name = name;
    grid.south = latMin;
    grid.west = lonMin;
    grid.latitudeStep = Read<double>(bytes, 80, false);
    grid.longitudeStep = Read<double>(bytes, 88, false);
    const std::uint32_t rows = Read<std::uint32_t>(bytes, 96, false);
    const std::uint32_t columns = Read<std::uint32_t>(bytes, 100, false);
    // Checked before the counts are narrowed to int; the 50 million limit fits in an int.
    CheckNodes(name, format, rows, columns);
    grid.rows = static_cast<int>(rows);
    grid.columns = static_cast<int>(columns);
    // A grid with zero-filled values is checked here, so North() and East() below rest on valid
    // bounds and steps before any value is read.
    CheckLayout(
        name, format,
        {name, grid.south, grid.west, grid.latitudeStep, grid.longitudeStep, grid.rows,
         grid.columns, std::vector<float>(static_cast<std::size_t>(rows) * columns), std::nullopt});
    // The header's maxima must be where the steps lead (to 10⁻⁴°).
    if (std::fabs(grid.North() - latMax) > 1e-4) {
        Refuse(name, format, "纬度最大值与最小值、间隔和行数不符");
    }
    if (std::fabs(grid.East() - lonMax) > 1e-4) {
        Refuse(name, format, "经度最大值与最小值、间隔和列数不符");
    }
    // Compared in float form with each raw value, before scaling.
    const double missing = Read<double>(bytes, 120, false);
    const double scale = Read<double>(bytes, 128, false);
    // A scale of 0 or 1 means the values are used as stored.
    if (scale != 0.0 && scale != 1.0) {
        Refuse(name, format, "不支持比例因子" + std::to_string(scale));
    }
    const auto flag = [&](int i) { return static_cast<unsigned char>(bytes[138 + i]); };
    // Bit 0x40 of the first flag byte marks swapped axes, which is refused.
    if ((flag(0) & 0x40) != 0) {
        Refuse(name, format, "不支持行列互换的格网");
    }
    double unit = 1.0;
    // Metres are taken when the unit byte is zero or has 0x04 set; otherwise 0x02 gives
    // centimetres (×0.01) and 0x01 millimetres (×0.001). A raw 1234 with 0x01 becomes 1.234 m.
    if (flag(1) == 0 || (flag(1) & 0x04) != 0) {
        unit = 1.0;
    } else if ((flag(1) & 0x02) != 0) {
        unit = 0.01;
    } else if ((flag(1) & 0x01) != 0) {
        unit = 0.001;
    } else {
        Refuse(name, format, "只支持米、厘米或毫米为单位");
    }
    // Only values flagged by bit 0x08 of the fourth flag byte, float32, are accepted.
    if ((flag(3) & 0x08) == 0) {
        Refuse(name, format, "只支持单精度浮点数格网值");
    }
    // Descending order needs bit 0x02 set and 0x01 clear; any other pattern reads as ascending,
    // south or west first.
    const bool northFirst = (flag(4) & 0x02) != 0 && (flag(4) & 0x01) == 0;
    const bool eastFirst = (flag(5) & 0x02) != 0 && (flag(5) & 0x01) == 0;
    const std::size_t count = static_cast<std::size_t>(rows) * columns;
    // A version 1 grid of 5 × 6 needs 146 + 120 + 16 = 282 bytes.
    const std::size_t expected = kHeader + 4 * count + (version == 1 ? 16 : 0);
    if (bytes.size() != expected) {
        Refuse(name, format,
               "文件长度" + std::to_string(bytes.size()) + "字节与表头的" + std::to_string(rows) +
                   "行×" + std::to_string(columns) + "列（应为" + std::to_string(expected) +
                   "字节）不符");
    }
    grid.values.resize(count);
    for (std::size_t r = 0; r < rows; ++r) {
        // Stored rows run south first: with 5 rows in north-first order, file row 0 goes to row 4.
        const std::size_t row = northFirst ? rows - 1 - r : r;
        for (std::size_t c = 0; c < columns; ++c) {
            const std::size_t column = eastFirst ? columns - 1 - c : c;
            const float raw = Read<float>(bytes, kHeader + 4 * (r * columns + c), false);
            grid.values[row * columns + column] =
                raw == static_cast<float>(missing) ? std::nanf("") : static_cast<float>(raw * unit);
        }
    }
    return grid;
}

}  // namespace wayfrel
