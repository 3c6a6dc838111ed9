// wayfrel solve --points: the common-point solution without a window.
#include "solve_points.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calculator/calculator_core.h"
#include "calculator/common_point_report.h"
#include "calculator/solver_failure.h"
#include "command_line.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/common_point_solution.h"
#include "geodesy/ellipsoid.h"
#include "io/sheet_file.h"
#include "text/common_point_list.h"
#include "text/number_field.h"
#include "text/packed_angle_field.h"

namespace wayfrel {

std::optional<BlunderTestOptions> ReadBlunderTest(const CommandLine& command,
                                                  const QString& sigma) {
    BlunderTestOptions test;
    if (!sigma.isEmpty()) {
        const std::optional<double> value = ReadNumberField(sigma.toStdString());
        if (!value || !(*value > 0.0 && *value <= 10.0)) {
            command.error(
                QStringLiteral("--sigma “%1”：先验中误差应为大于0、不超过10的米数").arg(sigma));
            return std::nullopt;
        }
        test.sigmaHorizontal = *value;
    }
    return test;
}

int SolvePoints(const CommandLine& command, const QByteArray& path, int model,
                const QString& datumCode, const QString& lo, const QString& sigma,
                const std::optional<std::string>& sheet) {
    const std::optional<double> meridian = ReadNumberField(lo.toStdString());
    if (!meridian) {
        command.error(QStringLiteral("参数Lo不是数字：“%1”").arg(lo));
        return kExitFailed;
    }
    if (const auto problem = PackedAngleProblem("--lo", lo.toStdString(), *meridian)) {
        command.error(QString::fromStdString(*problem));
        return kExitFailed;
    }
    const std::optional<BlunderTestOptions> blunderTest = ReadBlunderTest(command, sigma);
    if (!blunderTest) {
        return kExitFailed;
    }
    const BlunderTestOptions& test = *blunderTest;
    QString prefix;
    QString readError;
    const std::optional<std::string> read =
        ReadPointsFileText(path, sheet, CommonPointColumns(), &prefix, &readError);
    if (!read) {
        command.error(readError);
        return kExitFailed;
    }
    const std::string& text = *read;
    const auto reading = ReadCommonPointList(text);
    if (const auto* error = std::get_if<CommonPointListError>(&reading)) {
        command.error(prefix + QString::fromStdString(error->message));
        return kExitFailed;
    }
    std::vector<CommonPoint> points;
    for (const CommonPointRow& row : std::get<std::vector<CommonPointRow>>(reading)) {
        points.push_back(ToCommonPoint(row, datumCode.toStdString(), *meridian));
    }
    std::string report;
    if (const auto failure = calculator::SolverFailure([&] {
            const CommonPointSolution solution = SolveCommonPoints(
                points,
                model == 7 ? ShiftModelKind::kSevenParameters : ShiftModelKind::kThreeParameters,
                test);
            report = calculator::CommonPointReport(points, solution);
        })) {
        command.error(QString::fromStdString(*failure));
        return kExitFailed;
    }
    return WriteStdout(command, report) ? kExitDone : kExitFailed;
}

}  // namespace wayfrel
