/*
 * Builds the printed report of a local model from the four-parameter plane solution and the height
 * fit, either of which may be absent. It starts with the saved-model spelling from LocalModelText,
 * then for each part present adds the parameters, a comma-separated residual row per point, the
 * RMS line and the blunder-test lines, and puts the warnings of both parts last. Rows stop at the
 * shorter of the names and the residuals.
 */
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
    // For example -0.00004 at four decimals: round(-0.4) is 0, so 0.0 is printed as "0.0000"; a
    // value that does not round to zero is printed as given.
    const double shown = std::round(value * scale) == 0.0 ? 0.0 : value;
    std::snprintf(text, sizeof text, "%.*f", decimals, shown);
    return text;
}

// The point's standardized residual w of the blunder test, "无法检验" where
// its redundancy is too small to test it, "-" where it was not tested.
std::string Statistic(const std::vector<SnoopingVerdict>& tests, std::size_t i) {
    // "-" also when the index is past the tests or no statistic value is held.
    if (i >= tests.size() || tests[i].test == BlunderTest::kNotTested || !tests[i].statistic) {
        return "-";
    }
    if (tests[i].test == BlunderTest::kUntestable) {
        return "无法检验";
    }
    // w to two decimals.
    return Fixed(*tests[i].statistic, 2);
}

// The test's σ and critical value, then its flagged and untestable points.
std::string TestLines(const char* what, std::span<const std::string> names,
                      const std::vector<SnoopingVerdict>& tests, double sigma,
                      const std::optional<double>& posteriori) {
    std::string out;
    // The σ line appears only when the test's σ value is present; flagged and untestable points
    // are listed either way.
    if (posteriori) {
        out += std::string(what) + "粗差检验：先验中误差 " + Fixed(sigma, 3) + " m，验后 " +
               Fixed(*posteriori, 3) +
               " m，标准化残差临界值 3.29（标准正态分布，双侧 α = 0.001）\n";
    }
    for (std::size_t i = 0; i < names.size() && i < tests.size(); ++i) {
        // A flagged point is reported as a blunder even if it is also marked untestable.
        if (tests[i].probableBlunder) {
            out += "粗差点：" + names[i] + "：" + tests[i].blunderNote + "\n";
        } else if (tests[i].test == BlunderTest::kUntestable) {
            out += "无法检验：" + names[i] + "：" + tests[i].blunderNote + "\n";
        }
    }
    return out;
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
    // Returned only for a kind outside the three cases.
    return "";
}

}  // namespace

std::string LocalModelReport(std::span<const std::string> names,
                             const std::optional<FourParameterSolution>& plane,
                             const std::optional<HeightFitSolution>& height) {
    // Only the parts present are put into the model, so LocalModelText spells only those.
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
            // Columns: name, north, east and horizontal residual to 0.1 mm, then the north
            // redundancy number and w.
            out += names[i] + "," + Fixed(r.north, 4) + "," + Fixed(r.east, 4) + "," +
                   Fixed(r.horizontal, 4) + "," + Fixed(r.redundancyNorth, 2) + "," +
                   Statistic(plane->tests, i) + "\n";
        }
        out += "平面RMS=" + Fixed(plane->rmsHorizontal, 4) +
               " m  单位权中误差=" + Fixed(plane->sigmaPosteriori, 4) +
               " m  多余观测数=" + std::to_string(plane->redundancy) + "\n";
        out += TestLines("平面", names, plane->tests, plane->sigmaApriori, plane->testSigma);
    }
    if (height) {
        const HeightFit& f = height->fit;
        out += std::string("高程拟合（") + KindName(f.kind) + "）：";
        // Units per coefficient index: c0 in metres, c1 and c2 per km, c3 to c5 per km²;
        // HeightFitTerms must not exceed these six entries.
        const char* units[] = {" m", " m/km", " m/km", " m/km²", " m/km²", " m/km²"};
        for (std::size_t i = 0; i < HeightFitTerms(f.kind); ++i) {
            // Two blanks separate the terms; the first has none before it.
            out += i > 0 ? "  c" : "c";
            out += std::to_string(i);
            out += "=";
            // c0 to 0.1 mm, the slope and curvature terms to six decimals.
            out += Fixed(f.coefficients[i], i == 0 ? 4 : 6);
            out += units[i];
        }
        out += "\n高程残差（m）：点名,dH,r,w\n";
        for (std::size_t i = 0; i < names.size() && i < height->residuals.size(); ++i) {
            const HeightResidual& r = height->residuals[i];
            out += names[i] + "," + Fixed(r.residual, 4) + "," + Fixed(r.redundancy, 2) + "," +
                   Statistic(height->tests, i) + "\n";
        }
        out += "高程RMS=" + Fixed(height->rms, 4) +
               " m  单位权中误差=" + Fixed(height->sigmaPosteriori, 4) +
               " m  多余观测数=" + std::to_string(height->redundancy) + "\n";
        out += TestLines("高程", names, height->tests, height->sigmaApriori, height->testSigma);
    }
    // Warnings are gathered after both parts so they end the report, plane ones first.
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
