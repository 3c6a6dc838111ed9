// wayfrel solve --points --model 4: the local models without a window.
#include "solve_local_points.h"

#include <string>
#include <variant>
#include <vector>

#include "calculator/local_model_report.h"
#include "calculator/solver_failure.h"
#include "command_line.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/four_parameter.h"
#include "io/sheet_file.h"
#include "solve_points.h"
#include "text/local_model_text.h"

namespace wayfrel {

int SolveLocalPoints(const CommandLine& command, const QByteArray& path,
                     std::optional<HeightFitKind> height, const QString& sigma,
                     const std::optional<std::string>& sheet) {
    const std::optional<BlunderTestOptions> test = ReadBlunderTest(command, sigma);
    if (!test) {
        return kExitFailed;
    }
    QString prefix;
    QString readError;
    const std::optional<std::string> text =
        ReadPointsFileText(path, sheet, {}, &prefix, &readError);
    if (!text) {
        command.error(readError);
        return kExitFailed;
    }
    const auto reading = ReadLocalPointList(*text);
    if (const auto* error = std::get_if<LocalPointListError>(&reading)) {
        command.error(prefix + QString::fromStdString(error->message));
        return kExitFailed;
    }
    std::vector<std::string> names;
    std::vector<PlaneCommonPoint> plane;
    std::vector<HeightCommonPoint> heights;
    for (const LocalPointRow& row : std::get<std::vector<LocalPointRow>>(reading)) {
        names.push_back(row.name);
        plane.push_back({row.name, row.from, row.to, true});
        heights.push_back({row.name, row.to, row.ellipsoidal, row.local, true});
    }
    std::string report;
    if (const auto failure = calculator::SolverFailure([&] {
            const FourParameterSolution four = SolveFourParameters(plane, *test);
            std::optional<HeightFitSolution> fit;
            if (height) {
                fit = SolveHeightFit(heights, *height, *test);
            }
            report = calculator::LocalModelReport(names, four, fit);
        })) {
        command.error(QString::fromStdString(*failure));
        return kExitFailed;
    }
    return WriteStdout(command, report) ? kExitDone : kExitFailed;
}

}  // namespace wayfrel
