#pragma once

// The land-submission coordinate file (坐标报盘): a header [属性描述] of
// key=value lines, the parcels [地块坐标] (a parcel line
// 界址点数,地块面积,地块编号,地块名称,记录图形属性,图幅号,地块用途,地类编码[,…],@
// of 9, 12 or 13 fields, then its points 点号,地块圈号,X,Y: ring 1 the outer
// boundary, 2, 3, … holes, each closed by repeating its first point or not),
// and sections such as [扩展信息] kept as they are.
//
// The text is UTF-8 (the caller decodes GBK and re-encodes on writing). Every
// line is kept as read, with its own line end, so a file written back without
// a change is the same bytes; a change rewrites only the lines it touches.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "geodesy/coordinate_system.h"
#include "geodesy/datum_table.h"

namespace wayfrel {

struct ParcelLine {
    std::string text;    // without its end
    std::string ending;  // "\r\n", "\n", or "" for a last line without one
};

struct ParcelPoint {
    std::string name;
    double x = 0.0;        // northing, m
    double y = 0.0;        // easting, m, as written (with the zone number when the file has it)
    std::size_t line = 0;  // index into ParcelFile::lines
};

struct ParcelRing {
    int number = 1;                   // 1: outer boundary; 2, 3, …: holes
    std::vector<ParcelPoint> points;  // as in the file, a repeated closing point included
    // The last point repeats the first (same X and Y).
    bool RepeatsFirst() const;
    // The corners without the repeated closing point.
    std::vector<ParcelPoint> Corners() const;
};

struct Parcel {
    std::size_t line = 0;                // the parcel line's index
    std::vector<std::string> fields;     // as split at ",", the closing "@" included
    int declaredCount = 0;               // 界址点数
    std::optional<double> declaredArea;  // 地块面积, 公顷; none when left empty
    std::vector<ParcelRing> rings;

    const std::string& id() const { return fields[2]; }
    const std::string& name() const { return fields[3]; }
    const std::string& shape() const { return fields[4]; }  // 点, 线 or 面
    std::size_t PointCount() const;                         // point lines
};

struct ParcelHeaderEntry {
    std::string key;
    std::string value;
    std::size_t line = 0;
};

// The system the header declares.
struct ParcelSystem {
    Datum datum = Datum::kCgcs2000;
    int zoneWidth = 3;     // 几度分带
    int zone = 0;          // 带号
    bool zoneInY = false;  // the eastings carry the zone number ("大数")
};

struct ParcelFile {
    std::vector<ParcelLine> lines;
    std::vector<ParcelHeaderEntry> header;
    std::vector<Parcel> parcels;
    ParcelSystem system;
};

// A line that does not read: the line (1-based), the field and its value, and
// the reason, composed into a Chinese message.
struct ParcelError {
    std::size_t line = 0;
    std::string field;
    std::string value;
    std::string message;  // "第12行 X：“35OO000.000”不是数字"
};

// A field without the blanks and tabs around it.
std::string_view TrimParcelField(std::string_view field);

// Whether `text` (its first line that is not blank) opens a submission file.
bool LooksLikeParcelFile(std::string_view text);

// Reads the whole file; every line that does not read is named (up to 100).
std::variant<ParcelFile, std::vector<ParcelError>> ReadParcelFile(std::string_view text);

// The bytes of the file: every line with its own end.
std::string WriteParcelFile(const ParcelFile& file);

// The coordinate system the header declares: the datum's standard system on
// the zone (its shift to WGS-84 the datum's starting one), the zone number in
// front of Y when the file writes it.
CoordinateSystem SystemOfParcelFile(const ParcelFile& file);

// The official names the header's 坐标系 takes.
std::string_view ParcelSystemName(Datum datum);

// Rewrites the header to `system` (坐标系, 几度分带, 带号), adding a key that
// is missing after the last header line.
void SetParcelSystem(ParcelFile& file, const ParcelSystem& system);

// Rewrites a point's X and Y with as many decimals as each had.
void SetParcelPoint(ParcelFile& file, std::size_t parcel, std::size_t ring, std::size_t point,
                    double x, double y);

// Rewrites a parcel's 地块面积 (公顷) with as many decimals as it had (4 when
// it was empty or had none).
void SetParcelArea(ParcelFile& file, std::size_t parcel, double hectares);

}  // namespace wayfrel
