// wayfrel solve --points --model 4: the local models without a window.
#include "solve_local_points.h"

#include <string>
#include <variant>
#include <vector>

#include "calculator/local_model_solve.h"
#include "command_line.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/four_parameter.h"
#include "io/sheet_file.h"
#include "solve_points.h"
#include "text/local_model_text.h"

namespace wayfrel {

// Each step stops at its first failure with kExitFailed; every failure is reported through
// command.error, though for a rejected sigma ReadBlunderTest has already done so. The report
// reaches stdout only when every step succeeded.
int SolveLocalPoints(const CommandLine& command, const QByteArray& path,
                     std::optional<HeightFitKind> height, const QString& sigma,
                     const std::optional<std::string>& sheet) {
    // Sigma is checked before the file is read, so a bad --sigma fails without opening FILE.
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
        // The prefix filled in by the file read goes before the list parser's message.
        command.error(prefix + QString::fromStdString(error->message));
        return kExitFailed;
    }
    // The window 多点求转换参数 solves through the same call.
    const auto solved = calculator::SolveLocalModelReported(
        std::get<std::vector<LocalPointRow>>(reading), {}, height, *test);
    // The solver gives its failure as a string alternative; on success only the LocalModelSolve's
    // report is used, and a failed write still yields kExitFailed.
    if (const auto* failure = std::get_if<std::string>(&solved)) {
        command.error(QString::fromStdString(*failure));
        return kExitFailed;
    }
    const std::string& report = std::get<calculator::LocalModelSolve>(solved).report;
    return WriteStdout(command, report) ? kExitDone : kExitFailed;
}

}  // namespace wayfrel
