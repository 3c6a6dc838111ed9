/*
 * Writes plane point lists in three text formats. WritePlaneRow composes one row into a caller's
 * buffer, sized by PlaneRowRoom, from a name writer and WriteMillimetres for each number.
 * AppendPlaneRow and FormatPlaneRows build on it for strings. The list and CASS formats pass names
 * through WriteListName, which turns the point-list reading's separators into "_", using the byte
 * table kListBytes and the UTF-8 forms in kWideSeparators. CSV passes names through WriteCsvName.
 */
#include "formats/plane_formats.h"

#include <array>
#include <cmath>
#include <cstring>

#include "fixed6.h"
#include "geodesy/arithmetic_error.h"

namespace wayfrel {
namespace {

// Checked at compile time: the room for an empty name still holds three numbers of the largest
// size WriteFixed3 may write, plus the separators.
static_assert(PlaneRowRoom(0) >= 3 * kFixed3Room + 8, "room for three numbers");

char* WriteMillimetres(char* out, double value) {
    if (!std::isfinite(value)) {
        // A NaN is reported as "invalid operation" and an infinity as "overflow". Nothing is
        // written for either.
        throw ArithmeticError(std::isnan(value) ? "invalid operation" : "overflow");
    }
    char* end = WriteFixed3(out, value);
    // "-0.000" is written "0.000".
    if (*out == '-' &&
        std::string_view(out + 1, end).find_first_not_of("0.") == std::string_view::npos) {
        // For -0.0004, WriteFixed3 gives "-0.000", which has nothing but '0' and '.' after the
        // sign. Its digits move one byte left to give "0.000". "-1.000" is kept.
        std::memmove(out, out + 1, static_cast<std::size_t>(end - out - 1));
        --end;
    }
    return end;
}

// What a byte of a name needs in each format: kept, replaced by "_", or, for
// the list, a look at the three-byte separators that start with it.
enum Byte : unsigned char { kKeep = 0, kUnderscore = 1, kWideStart = 2 };

using ByteTable = std::array<unsigned char, 256>;

constexpr ByteTable ListTable() {
    // Value-initialised, so every byte not set below is kKeep. This includes UTF-8 continuation
    // bytes and the lead bytes of other characters.
    ByteTable table{};
    for (const char c : {' ', '\t', '\r', '\n', ',', ';', ':'}) {
        table[static_cast<unsigned char>(c)] = kUnderscore;
    }
    table[0xE3] = kWideStart;  // U+3000 "　", U+3001 "、"
    table[0xEF] = kWideStart;  // U+FF0C "，", U+FF1A "：", U+FF1B "；"
    return table;
}

constexpr ByteTable kListBytes = ListTable();

// The point-list reading's separators, as UTF-8.
constexpr std::string_view kWideSeparators[] = {"\u3000", "\uFF0C", "\u3001", "\uFF1B", "\uFF1A"};

char* WriteListName(char* out, std::string_view name) {
    for (std::size_t i = 0; i < name.size();) {
        const char c = name[i];
        switch (kListBytes[static_cast<unsigned char>(c)]) {
            case kKeep:
                *out++ = c;
                ++i;
                continue;
            case kUnderscore:
                *out++ = '_';
                ++i;
                continue;
            default:
                break;
        }
        bool replaced = false;
        // A byte flagged kWideStart becomes "_" only when the full separator starts here, and then
        // all its bytes are consumed.
        for (const std::string_view wide : kWideSeparators) {
            if (name.substr(i, wide.size()) == wide) {
                *out++ = '_';
                i += wide.size();
                replaced = true;
                break;
            }
        }
        // Another character with the same lead byte is copied byte by byte: its lead byte here,
        // its continuation bytes as kKeep.
        if (!replaced) {
            *out++ = c;
            ++i;
        }
    }
    return out;
}

char* WriteCsvName(char* out, std::string_view name) {
    // A name free of comma, quote, CR and LF is written bare. Otherwise it is quoted with each
    // quote doubled, so `say "hi"` becomes `"say ""hi"""`.
    if (name.find_first_of(",\"\r\n") == std::string_view::npos) {
        std::memcpy(out, name.data(), name.size());
        return out + name.size();
    }
    *out++ = '"';
    for (const char c : name) {
        if (c == '"') {
            *out++ = '"';
        }
        *out++ = c;
    }
    *out++ = '"';
    return out;
}

char* Put(char* out, char c) {
    *out = c;
    return out + 1;
}

char* PutLineEnd(char* out) {
    out[0] = '\r';
    out[1] = '\n';
    return out + 2;
}

// Rows of names up to this many bytes are composed on the stack.
constexpr std::size_t kStackName = 256;

}  // namespace

std::string ListSafeName(std::string_view name) {
    // Every replacement writes at most as many bytes as it consumes (one for one, or one for
    // three), so name.size() bytes are enough and the string is then cut to what was written.
    std::string out(name.size(), '\0');
    out.resize(static_cast<std::size_t>(WriteListName(out.data(), name) - out.data()));
    return out;
}

std::string_view PlaneHeading(PlaneFormat format) {
    return format == PlaneFormat::kCsv ? "name,x_north,y_east,h\r\n" : "";
}

char* WritePlaneRow(char* out, const PlaneRow& row, PlaneFormat format) {
    switch (format) {
        case PlaneFormat::kList:
            out = WriteListName(out, row.name);
            out = WriteMillimetres(Put(out, ','), row.x);
            out = WriteMillimetres(Put(out, ','), row.y);
            break;
        case PlaneFormat::kCass:
            // CASS itself splits at commas only, but a CASS file read back goes
            // through the point-list reading: its separators go too.
            out = WriteListName(out, row.name);
            // CASS leaves its second field empty and puts the easting before the northing.
            out = WriteMillimetres(Put(Put(out, ','), ','), row.y);
            out = WriteMillimetres(Put(out, ','), row.x);
            out = WriteMillimetres(Put(out, ','), row.h);
            break;
        case PlaneFormat::kCsv:
            out = WriteCsvName(out, row.name);
            out = WriteMillimetres(Put(out, ','), row.x);
            out = WriteMillimetres(Put(out, ','), row.y);
            out = WriteMillimetres(Put(out, ','), row.h);
            break;
    }
    return PutLineEnd(out);
}

void AppendPlaneRow(std::string& out, const PlaneRow& row, PlaneFormat format) {
    // Names up to kStackName bytes use a fixed stack buffer and longer ones a heap buffer. Either
    // way, `out` grows only after WritePlaneRow has returned, so a throw leaves it untouched.
    if (row.name.size() <= kStackName) {
        char text[PlaneRowRoom(kStackName)];
        out.append(text, WritePlaneRow(text, row, format));
        return;
    }
    std::string text(PlaneRowRoom(row.name.size()), '\0');
    out.append(text.data(), WritePlaneRow(text.data(), row, format));
}

std::string FormatPlaneRows(std::span<const PlaneRow> rows, PlaneFormat format) {
    std::string out;
    // This is only a size estimate. Longer rows still fit because the string grows as needed.
    out.reserve(rows.size() * 48 + 32);
    out.append(PlaneHeading(format));
    for (const PlaneRow& row : rows) {
        AppendPlaneRow(out, row, format);
    }
    return out;
}

}  // namespace wayfrel
