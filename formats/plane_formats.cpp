#include "formats/plane_formats.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "geodesy/arithmetic_error.h"

namespace wayfrel {
namespace {

void AppendMillimetres(std::string& out, double value) {
    if (!std::isfinite(value)) {
        throw ArithmeticError(std::isnan(value) ? "invalid operation" : "overflow");
    }
    char text[400];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    std::string_view written(text, static_cast<std::size_t>(r.ptr - text));
    if (written.front() == '-' && written.find_first_not_of("0.", 1) == std::string_view::npos) {
        written.remove_prefix(1);
    }
    out.append(written);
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

std::string FormatPlaneRows(std::span<const PlaneRow> rows, PlaneFormat format) {
    std::string out;
    out.reserve(rows.size() * 48 + 32);
    if (format == PlaneFormat::kCsv) {
        out.append("name,x_north,y_east,h\r\n");
    }
    for (const PlaneRow& row : rows) {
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
    return out;
}

}  // namespace wayfrel
