#include "local_model_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text/local_model_text.h"

namespace wayfrel::calculator {
namespace {

std::string Fixed(double value, int decimals) {
    char text[64];
    // No "-0.0000": a value that rounds to zero is written without its sign.
    const double scale = std::pow(10.0, decimals);
    const double shown = std::round(value * scale) == 0.0 ? 0.0 : value;
    std::snprintf(text, sizeof text, "%.*f", decimals, shown);
    return text;
}

// w, or "无法检验" where the point's redundancy is too small to test it.
std::string Statistic(double residual, double redundancy, double sigma) {
    if (redundancy < kLeastTestableRedundancy || sigma <= 0.0) {
        return "无法检验";
    }
    return Fixed(residual / (sigma * std::sqrt(redundancy)), 2);
}

const char* KindName(HeightFitKind kind) {
    switch (kind) {
        case HeightFitKind::kConstant:
            return "常数";
        case HeightFitKind::kPlane:
            return "平面";
        case HeightFitKind::kQuadratic:
            return "二次曲面";
    }
    return "";
}

}  // namespace

std::string LocalModelReport(std::span<const std::string> names,
                             const std::optional<FourParameterSolution>& plane,
                             const std::optional<HeightFitSolution>& height) {
    LocalModel model;
    if (plane) {
        model.plane = plane->parameters;
    }
    if (height) {
        model.height = height->fit;
    }
    std::string out = LocalModelText(model);
    if (plane) {
        const FourParameters& p = plane->parameters;
        out += "四参数：x0=" + Fixed(p.x0, 4) + " m  y0=" + Fixed(p.y0, 4) +
               " m  旋转=" + Fixed(p.rotationSeconds, 4) + "″  尺度=" + Fixed(p.scalePpm, 4) +
               " ppm\n";
        out += "平面残差（m）：点名,dx,dy,ds,r,w\n";
        for (std::size_t i = 0; i < names.size() && i < plane->residuals.size(); ++i) {
            const FourParameterResidual& r = plane->residuals[i];
            // The larger of the two components, with its sign.
            const double w = std::abs(r.north) >= std::abs(r.east) ? r.north : r.east;
            out += names[i] + "," + Fixed(r.north, 4) + "," + Fixed(r.east, 4) + "," +
                   Fixed(r.horizontal, 4) + "," + Fixed(r.redundancyNorth, 2) + "," +
                   Statistic(w, r.redundancyNorth, plane->sigmaPosteriori) + "\n";
        }
        out += "平面RMS=" + Fixed(plane->rmsHorizontal, 4) +
               " m  单位权中误差=" + Fixed(plane->sigmaPosteriori, 4) +
               " m  多余观测数=" + std::to_string(plane->redundancy) + "\n";
    }
    if (height) {
        const HeightFit& f = height->fit;
        out += std::string("高程拟合（") + KindName(f.kind) + "）：";
        const char* units[] = {" m", " m/km", " m/km", " m/km²", " m/km²", " m/km²"};
        for (std::size_t i = 0; i < HeightFitTerms(f.kind); ++i) {
            out += i > 0 ? "  c" : "c";
            out += std::to_string(i);
            out += "=";
            out += Fixed(f.coefficients[i], i == 0 ? 4 : 6);
            out += units[i];
        }
        out += "\n高程残差（m）：点名,dH,r,w\n";
        for (std::size_t i = 0; i < names.size() && i < height->residuals.size(); ++i) {
            const HeightResidual& r = height->residuals[i];
            out += names[i] + "," + Fixed(r.residual, 4) + "," + Fixed(r.redundancy, 2) + "," +
                   Statistic(r.residual, r.redundancy, height->sigmaPosteriori) + "\n";
        }
        out += "高程RMS=" + Fixed(height->rms, 4) +
               " m  单位权中误差=" + Fixed(height->sigmaPosteriori, 4) +
               " m  多余观测数=" + std::to_string(height->redundancy) + "\n";
    }
    if (plane) {
        for (const std::string& w : plane->warnings) {
            out += "警告：" + w + "\n";
        }
    }
    if (height) {
        for (const std::string& w : height->warnings) {
            out += "警告：" + w + "\n";
        }
    }
    return out;
}

}  // namespace wayfrel::calculator
