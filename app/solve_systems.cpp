// wayfrel solve --points --from --to: common points in any two systems, a
// shift, four parameters to a local grid, a height fit.
#include "solve_systems.h"

#include <optional>
#include <string>
#include <variant>

#include "calculator/transformation_solve.h"
#include "command_line.h"
#include "io/saved_store.h"
#include "io/sheet_file.h"
#include "solve_points.h"
#include "text/saved_files.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

// Builds the QString from the view's pointer and explicit length, so the view needs no terminating
// null; the bytes are taken as UTF-8.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int SolveBetweenSystems(const CommandLine& command, const QByteArray& path,
                        TransformationModel model, std::optional<HeightFitKind> height,
                        const GeoidModel& geoid, const CoordinateSystem& source,
                        const CoordinateSystem& target, const QString& saveName,
                        const QString& sigma, const std::optional<std::string>& sheet) {
    // The save name is checked first, as a usage error rather than a failure, so nothing is read
    // or solved when --save could not succeed.
    if (!saveName.isEmpty() && !IsUsableName(saveName.toStdString())) {
        return command.usageError(QString("--save：名称“%1”不能用作文件名").arg(saveName));
    }
    const std::optional<BlunderTestOptions> test = ReadBlunderTest(command, sigma);
    if (!test) {
        return kExitFailed;
    }
    QString prefix;
    QString readError;
    const std::optional<std::string> read =
        ReadPointsFileText(path, sheet, {}, &prefix, &readError);
    if (!read) {
        command.error(readError);
        return kExitFailed;
    }
    // Parsing and solving happen in one call, with model, height fit, blunder test and geoid
    // passed together as one options aggregate.
    const auto solved =
        calculator::SolveTransformationText(*read, source, target, {model, height, *test, geoid});
    if (const auto* message = std::get_if<std::string>(&solved)) {
        // Parse and solve messages both get the file-read prefix in front.
        command.error(prefix + Text(*message));
        return kExitFailed;
    }
    const calculator::SolvedTransformation& result =
        std::get<calculator::SolvedTransformation>(solved);
    std::string report = result.report;
    if (!saveName.isEmpty()) {
        // A copy of the solved transformation takes the --save name; result is left as it was.
        Transformation transformation = result.solution.transformation;
        transformation.name = saveName.toStdString();
        // If saving throws StoreError the command fails and nothing is printed, even though the
        // solve succeeded.
        try {
            SaveTransformation(transformation);
        } catch (const StoreError& error) {
            command.error(Text(error.what()));
            return kExitFailed;
        }
        // The confirmation line is appended after the solver's report, naming the saved
        // transformation and its source and target spellings.
        report += "已保存为转换“" + transformation.name + "”：" +
                  PrintSystemSpelling(transformation.source) + " -> " +
                  PrintSystemSpelling(transformation.target) + "\n";
    }
    return WriteStdout(command, report) ? kExitDone : kExitFailed;
}

}  // namespace wayfrel
