/*
 * Writes a solved transformation and its common-point residuals as text. ConvertOptions gives a
 * single option line and ParameterTable a tab-separated header and value row. CommonPointReport
 * joins the option line with a residual table per point, RMS totals, blunder test lines and any
 * conditioning warning. Every number goes through FormatFixed, which throws ArithmeticError on a
 * non-finite value.
 */
#include "common_point_report.h"

#include <charconv>
#include <cmath>

#include "geodesy/arithmetic_error.h"

namespace wayfrel::calculator {

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        throw ArithmeticError("invalid result");
    }
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) {
        throw ArithmeticError("overflow");
    }
    std::string text(buffer, end);
    // Removes the sign from any result that rounds to zero at the chosen number of decimals, e.g.
    // -0.0004 at 3 decimals gives "0.000". to_chars always writes at least one character, so
    // front() is valid.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

std::string ConvertOptions(const SevenParameters& p, ShiftModelKind model) {
    std::string line = std::string("--dx ") + FormatFixed(p.dx, 3) + " --dy " +
                       FormatFixed(p.dy, 3) + " --dz " + FormatFixed(p.dz, 3);
    // A three-parameter model writes the translations only.
    if (model == ShiftModelKind::kSevenParameters) {
        line += std::string(" --rx ") + FormatFixed(p.rx, 6) + " --ry " + FormatFixed(p.ry, 6) +
                " --rz " + FormatFixed(p.rz, 6) + " --ppm " + FormatFixed(p.ppm, 6) +
                " --convention cf";  // the sense solved in: coordinate frame
    }
    return line;
}

std::string ParameterTable(const SevenParameters& p, ShiftModelKind model) {
    std::string names = "dx (m)\tdy (m)\tdz (m)";
    std::string values;
    // A tab goes only between values, so the row lines up with the tab-separated names.
    const auto add = [&values](double value, int decimals) {
        if (!values.empty()) {
            values.push_back('\t');
        }
        values.append(FormatFixed(value, decimals));
    };
    add(p.dx, 3);
    add(p.dy, 3);
    add(p.dz, 3);
    if (model == ShiftModelKind::kSevenParameters) {
        names.append("\trx (″)\try (″)\trz (″)\t尺度 (ppm)");
        // The table shows rotations with 4 decimals and scale with 3, fewer than the 6 used on the
        // option line.
        add(p.rx, 4);
        add(p.ry, 4);
        add(p.rz, 4);
        add(p.ppm, 3);
    }
    names.push_back('\n');
    return names.append(values);
}

std::string CommonPointReport(std::span<const CommonPoint> points,
                              const CommonPointSolution& solution) {
    std::string text = ConvertOptions(solution.parameters, solution.model) + "\n";
    text += "点名\t北(m)\t东(m)\t高(m)\t平面(m)\t剔除后平面(m)\n";
    // Points and results are paired by index, and rows stop at the shorter of the two lists.
    for (std::size_t i = 0; i < solution.points.size() && i < points.size(); ++i) {
        const CommonPointResult& result = solution.points[i];
        const Residual& r = result.residual;
        text += points[i].name;
        if (!points[i].use) {
            text += "（未用）";
        }
        text += std::string("\t") + FormatFixed(r.north, 3) + "\t" + FormatFixed(r.east, 3) + "\t" +
                FormatFixed(r.up, 3) + "\t" + FormatFixed(r.horizontal, 3) + "\t" +
                (result.leaveOneOut ? FormatFixed(result.leaveOneOut->horizontal, 3)
                                    : std::string("-")) +
                "\n";
    }
    text += std::string("平面RMS ") + FormatFixed(solution.rmsHorizontal, 3) + " m，高程RMS " +
            FormatFixed(solution.rmsVertical, 3) + " m，参与计算 " +
            std::to_string(solution.usedCount) + " 点\n";
    if (solution.aPosterioriSigma) {
        text += std::string("粗差检验：先验平面中误差 ") +
                FormatFixed(solution.sigmaHorizontal, 3) + " m，验后 " +
                FormatFixed(*solution.aPosterioriSigma, 3) +
                " m，标准化残差临界值 3.29（标准正态分布，双侧 α = 0.001）\n";
    }
    // A second pass after the totals. A probable blunder is listed in preference to an untestable
    // mark for the same point.
    for (std::size_t i = 0; i < solution.points.size() && i < points.size(); ++i) {
        if (solution.points[i].probableBlunder) {
            text += std::string("粗差点：") + points[i].name + "：" +
                    solution.points[i].blunderNote + "\n";
        } else if (solution.points[i].test == BlunderTest::kUntestable) {
            text += std::string("无法检验：") + points[i].name + "：" +
                    solution.points[i].blunderNote + "\n";
        }
    }
    if (!solution.conditioning.warning.empty()) {
        text += std::string("警告：") + solution.conditioning.warning + "\n";
    }
    return text;
}

}  // namespace wayfrel::calculator
