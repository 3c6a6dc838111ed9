#include "local_model_text.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "common_point_list.h"
#include "number_field.h"

namespace wayfrel {
namespace {

std::string Shortest(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::optional<double> Exact(std::string_view text) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::string Bad(std::string_view part, std::string_view key, std::string_view value) {
    return std::string(part) + "的" + std::string(key) + "不对：“" + std::string(value) + "”";
}

}  // namespace

std::variant<FourParameters, std::string> ReadFourParametersSpelling(std::string_view body) {
    FourParameters p;
    const char* keys[] = {"x0", "y0", "rot", "ppm"};
    double* targets[] = {&p.x0, &p.y0, &p.rotationSeconds, &p.scalePpm};
    bool seen[4] = {};
    for (std::string_view item : Split(body, ',')) {
        const std::size_t eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? "" : item.substr(eq + 1);
        bool known = false;
        for (int i = 0; i < 4; ++i) {
            if (key == keys[i]) {
                if (seen[i]) {
                    return "四参数的" + std::string(key) + "重复";
                }
                const auto number = Exact(value);
                if (!number) {
                    return Bad("四参数", key, value);
                }
                *targets[i] = *number;
                seen[i] = known = true;
            }
        }
        if (!known) {
            return "四参数没有“" + std::string(key) + "”这一项";
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (!seen[i]) {
            return "四参数缺少" + std::string(keys[i]);
        }
    }
    return p;
}

std::variant<HeightFit, std::string> ReadHeightFitSpelling(std::string_view body) {
    HeightFit fit;
    bool kind = false, n0 = false, e0 = false, c = false, hull = false;
    std::vector<double> coefficients;
    for (std::string_view item : Split(body, ',')) {
        const std::size_t eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? "" : item.substr(eq + 1);
        bool* seen = key == "kind"   ? &kind
                     : key == "n0"   ? &n0
                     : key == "e0"   ? &e0
                     : key == "c"    ? &c
                     : key == "hull" ? &hull
                                     : nullptr;
        if (seen == nullptr) {
            return "高程拟合没有“" + std::string(key) + "”这一项";
        }
        if (*seen) {
            return "高程拟合的" + std::string(key) + "重复";
        }
        *seen = true;
        if (key == "kind") {
            const auto k = HeightFitKindFromName(value);
            if (!k) {
                return Bad("高程拟合", key, value);
            }
            fit.kind = *k;
        } else if (key == "n0" || key == "e0") {
            const auto number = Exact(value);
            if (!number) {
                return Bad("高程拟合", key, value);
            }
            (key == "n0" ? fit.centroid.north : fit.centroid.east) = *number;
        } else if (key == "c") {
            for (std::string_view part : Split(value, '/')) {
                const auto number = Exact(part);
                if (!number) {
                    return Bad("高程拟合", key, value);
                }
                coefficients.push_back(*number);
            }
        } else {
            for (std::string_view vertex : Split(value, ';')) {
                const std::vector<std::string_view> ne = Split(vertex, '/');
                const auto n = ne.size() == 2 ? Exact(ne[0]) : std::nullopt;
                const auto e = ne.size() == 2 ? Exact(ne[1]) : std::nullopt;
                if (!n || !e) {
                    return Bad("高程拟合", key, value);
                }
                fit.hull.push_back({*n, *e});
            }
        }
    }
    if (!kind || !n0 || !e0 || !c || !hull) {
        return std::string("高程拟合缺少") + (!kind ? "kind"
                                              : !n0 ? "n0"
                                              : !e0 ? "e0"
                                              : !c  ? "c"
                                                    : "hull");
    }
    if (coefficients.size() != HeightFitTerms(fit.kind)) {
        return "高程拟合的c应有" + std::to_string(HeightFitTerms(fit.kind)) + "个系数";
    }
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        fit.coefficients[i] = coefficients[i];
    }
    return fit;
}

std::string_view HeightFitKindName(HeightFitKind kind) {
    switch (kind) {
        case HeightFitKind::kConstant:
            return "constant";
        case HeightFitKind::kPlane:
            return "plane";
        case HeightFitKind::kQuadratic:
            return "quadratic";
    }
    return "constant";
}

std::optional<HeightFitKind> HeightFitKindFromName(std::string_view name) {
    for (HeightFitKind k :
         {HeightFitKind::kConstant, HeightFitKind::kPlane, HeightFitKind::kQuadratic}) {
        if (name == HeightFitKindName(k)) {
            return k;
        }
    }
    return std::nullopt;
}

std::string FourParametersSpelling(const FourParameters& p) {
    return "x0=" + Shortest(p.x0) + ",y0=" + Shortest(p.y0) +
           ",rot=" + Shortest(p.rotationSeconds) + ",ppm=" + Shortest(p.scalePpm);
}

std::string HeightFitSpelling(const HeightFit& f) {
    std::string text = "kind=" + std::string(HeightFitKindName(f.kind)) +
                       ",n0=" + Shortest(f.centroid.north) + ",e0=" + Shortest(f.centroid.east) +
                       ",c=";
    for (std::size_t i = 0; i < HeightFitTerms(f.kind); ++i) {
        text += i > 0 ? "/" : "";
        text += Shortest(f.coefficients[i]);
    }
    text += ",hull=";
    for (std::size_t i = 0; i < f.hull.size(); ++i) {
        text += i > 0 ? ";" : "";
        text += Shortest(f.hull[i].north);
        text += '/';
        text += Shortest(f.hull[i].east);
    }
    return text;
}

std::string LocalModelText(const LocalModel& model) {
    std::string text;
    if (model.plane) {
        text += "four:" + FourParametersSpelling(*model.plane) + "\n";
    }
    if (model.height) {
        text += "height:" + HeightFitSpelling(*model.height) + "\n";
    }
    return text;
}

std::variant<LocalModel, std::string> ReadLocalModelText(std::string_view text) {
    LocalModel model;
    for (std::string_view line : Split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        if (line.starts_with("four:")) {
            if (model.plane) {
                return std::string("四参数重复");
            }
            auto r = ReadFourParametersSpelling(line.substr(5));
            if (auto* e = std::get_if<std::string>(&r)) {
                return *e;
            }
            model.plane = std::get<FourParameters>(r);
        } else if (line.starts_with("height:")) {
            if (model.height) {
                return std::string("高程拟合重复");
            }
            auto r = ReadHeightFitSpelling(line.substr(7));
            if (auto* e = std::get_if<std::string>(&r)) {
                return *e;
            }
            model.height = std::get<HeightFit>(r);
        } else {
            return "不认识的一行：“" + std::string(line) + "”";
        }
    }
    return model;
}

std::variant<std::vector<LocalPointRow>, LocalPointListError> ReadLocalPointList(
    std::string_view text) {
    std::vector<LocalPointRow> rows;
    for (const CommonPointLine& line : CommonPointLines(text)) {
        const std::string where = "第" + std::to_string(line.line) + "行";
        if (line.fields.size() != 7) {
            return LocalPointListError{line.line, where + "应有7项（点名,X,Y,h,x,y,H），而有" +
                                                      std::to_string(line.fields.size()) + "项"};
        }
        LocalPointRow row;
        row.name = line.fields[0];
        double* targets[] = {&row.from.north, &row.from.east, &row.ellipsoidal,
                             &row.to.north,   &row.to.east,   &row.local};
        const char* names[] = {"X", "Y", "h", "x", "y", "H"};
        for (int i = 0; i < 6; ++i) {
            const auto number = ReadNumberField(line.fields[i + 1]);
            if (!number) {
                return LocalPointListError{
                    line.line, where + "的" + names[i] + "不是数字：“" + line.fields[i + 1] + "”"};
            }
            *targets[i] = *number;
        }
        rows.push_back(row);
    }
    if (rows.empty()) {
        return LocalPointListError{0, "没有公共点"};
    }
    return rows;
}

}  // namespace wayfrel
