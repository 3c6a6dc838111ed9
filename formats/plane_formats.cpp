#include "formats/plane_formats.h"

#include <cmath>
#include <system_error>

#include "fixed6.h"
#include "geodesy/arithmetic_error.h"

namespace wayfrel {
namespace {

void AppendMillimetres(std::string& out, double value) {
    if (!std::isfinite(value)) {
        throw ArithmeticError(std::isnan(value) ? "invalid operation" : "overflow");
    }
    char text[kFixed3Room];
    const char* first = text;
    const char* end = WriteFixed3(text, value);
    // "-0.000" is written "0.000".
    if (*first == '-' && std::string_view(first + 1, end).find_first_not_of("0.") ==
                             std::string_view::npos) {
        ++first;
    }
    out.append(first, end);
}

// The point-list reading's separators, as UTF-8.
constexpr std::string_view kWideSeparators[] = {"\u3000", "\uFF0C", "\u3001", "\uFF1B", "\uFF1A"};

void AppendListName(std::string& out, std::string_view name) {
    for (std::size_t i = 0; i < name.size();) {
        bool replaced = false;
        for (std::string_view wide : kWideSeparators) {
            if (name.substr(i, wide.size()) == wide) {
                out.push_back('_');
                i += wide.size();
                replaced = true;
                break;
            }
        }
        if (replaced) {
            continue;
        }
        const char c = name[i++];
        const bool separator =
            c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';' || c == ':';
        out.push_back(separator ? '_' : c);
    }
}

void AppendCassName(std::string& out, std::string_view name) {
    for (char c : name) {
        out.push_back(c == ',' || c == '\r' || c == '\n' ? '_' : c);
    }
}

void AppendCsvName(std::string& out, std::string_view name) {
    if (name.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(name);
        return;
    }
    out.push_back('"');
    for (char c : name) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
}

}  // namespace

std::string ListSafeName(std::string_view name) {
    std::string out;
    AppendListName(out, name);
    return out;
}

std::string_view PlaneHeading(PlaneFormat format) {
    return format == PlaneFormat::kCsv ? "name,x_north,y_east,h\r\n" : "";
}

void AppendPlaneRow(std::string& out, const PlaneRow& row, PlaneFormat format) {
    switch (format) {
        case PlaneFormat::kList:
            AppendListName(out, row.name);
            out.push_back(',');
            AppendMillimetres(out, row.x);
            out.push_back(',');
            AppendMillimetres(out, row.y);
            break;
        case PlaneFormat::kCass:
            AppendCassName(out, row.name);
            out.append(",,");
            AppendMillimetres(out, row.y);
            out.push_back(',');
            AppendMillimetres(out, row.x);
            out.push_back(',');
            AppendMillimetres(out, row.h);
            break;
        case PlaneFormat::kCsv:
            AppendCsvName(out, row.name);
            out.push_back(',');
            AppendMillimetres(out, row.x);
            out.push_back(',');
            AppendMillimetres(out, row.y);
            out.push_back(',');
            AppendMillimetres(out, row.h);
            break;
    }
    out.append("\r\n");
}

std::string FormatPlaneRows(std::span<const PlaneRow> rows, PlaneFormat format) {
    std::string out;
    out.reserve(rows.size() * 48 + 32);
    out.append(PlaneHeading(format));
    for (const PlaneRow& row : rows) {
        AppendPlaneRow(out, row, format);
    }
    return out;
}

}  // namespace wayfrel
