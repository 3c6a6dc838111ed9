// wayfrel solve --points: the common-point solution without a window.
#include "solve_points.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calculator/calculator_core.h"
#include "calculator/common_point_solve.h"
#include "command_line.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/common_point_solution.h"
#include "geodesy/ellipsoid.h"
#include "io/sheet_file.h"
#include "text/common_point_list.h"
#include "text/number_field.h"
#include "text/packed_angle_field.h"

namespace wayfrel {

// Turns the calculator's variant (a message or the options) into an optional. The message is
// reported here, so a caller that gets nullopt only has to return kExitFailed.
std::optional<BlunderTestOptions> ReadBlunderTest(const CommandLine& command,
                                                  const QString& sigma) {
    const auto test = calculator::ReadBlunderTestOptions(sigma.toStdString(), "--sigma", true);
    if (const auto* message = std::get_if<std::string>(&test)) {
        command.error(QString::fromStdString(*message));
        return std::nullopt;
    }
    return std::get<BlunderTestOptions>(test);
}

int SolvePoints(const CommandLine& command, const QByteArray& path, int model,
                const QString& datumCode, const QString& lo, const QString& sigma,
                const std::optional<std::string>& sheet) {
    // Lo is checked in two steps: first that the text is a number at all, then that the parsed
    // value agrees with its packed-angle text, both reported against --lo.
    const std::optional<double> meridian = ReadNumberField(lo.toStdString());
    if (!meridian) {
        command.error(QStringLiteral("参数Lo不是数字：“%1”").arg(lo));
        return kExitFailed;
    }
    if (const auto problem = PackedAngleProblem("--lo", lo.toStdString(), *meridian)) {
        command.error(QString::fromStdString(*problem));
        return kExitFailed;
    }
    // A rejected sigma has already been reported by ReadBlunderTest, so nothing more is said here.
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
    // Every row is converted with the same datum code and meridian, so all points end up in one
    // system; the datum code is converted again for each row.
    for (const CommonPointRow& row : std::get<std::vector<CommonPointRow>>(reading)) {
        points.push_back(ToCommonPoint(row, datumCode.toStdString(), *meridian));
    }
    // The window 多点求转换参数 solves through the same call.
    const auto solved = calculator::SolveCommonPointsReported(
        points, model == 7 ? ShiftModelKind::kSevenParameters : ShiftModelKind::kThreeParameters,
        test);
    // The solver gives its failure as a string alternative; on success only the report is printed,
    // and a failed write still turns into kExitFailed.
    if (const auto* failure = std::get_if<std::string>(&solved)) {
        command.error(QString::fromStdString(*failure));
        return kExitFailed;
    }
    const std::string& report = std::get<calculator::CommonPointSolve>(solved).report;
    return WriteStdout(command, report) ? kExitDone : kExitFailed;
}

}  // namespace wayfrel
