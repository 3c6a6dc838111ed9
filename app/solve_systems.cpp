// wayfrel solve --points --from --to: common points in any two systems.
#include "solve_systems.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calculator/calculator_core.h"
#include "calculator/common_point_report.h"
#include "command_line.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/common_point_solution.h"
#include "geodesy/transformation.h"
#include "io/list_file.h"
#include "io/saved_store.h"
#include "run/system_shift_solve.h"
#include "text/number_field.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int SolveBetweenSystems(const CommandLine& command, const QString& path, int model,
                        const QString& from, const QString& to, const QString& saveName,
                        const QString& sigma) {
    if (!saveName.isEmpty() && !IsUsableName(saveName.toStdString())) {
        return command.usageError(QString("--save：名称“%1”不能用作文件名").arg(saveName));
    }
    BlunderTestOptions test;
    if (!sigma.isEmpty()) {
        const std::optional<double> value = ReadNumberField(sigma.toStdString());
        if (!value || !(*value > 0.0 && *value <= 10.0)) {
            command.error(
                QStringLiteral("--sigma “%1”：先验中误差应为大于0、不超过10的米数").arg(sigma));
            return kExitFailed;
        }
        test.sigmaHorizontal = *value;
    }
    Transformation transformation;
    for (auto [option, value, target] : {std::tuple{"from", &from, &transformation.source},
                                         std::tuple{"to", &to, &transformation.target}}) {
        try {
            *target = ResolveSystem(value->toStdString());
        } catch (const SystemSpellingError& e) {
            return command.usageError(QString("--%1 “%2”：%3").arg(option, *value, Text(e.what())));
        } catch (const StoreError& e) {
            return command.usageError(QString("--%1：%2").arg(option, Text(e.what())));
        }
    }
    QString readError;
    const std::optional<QString> decoded = ReadListFile(path, &readError);
    if (!decoded) {
        command.error(readError);
        return kExitFailed;
    }
    const auto read =
        ReadSystemCommonPoints(decoded->toStdString(), transformation.source.IsGeographic(),
                               transformation.target.IsGeographic());
    if (const auto* error = std::get_if<SystemCommonPointError>(&read)) {
        command.error(Text(error->message));
        return kExitFailed;
    }
    const auto& points = std::get<std::vector<SystemCommonPoint>>(read);

    std::string report;
    try {
        const ShiftModelKind kind =
            model == 7 ? ShiftModelKind::kSevenParameters : ShiftModelKind::kThreeParameters;
        const CommonPointSolution solution = SolveSystemShift(transformation, points, kind, test);
        report = calculator::CommonPointReport(ReportedPoints(points), solution);
        if (!saveName.isEmpty()) {
            transformation = SolvedTransformation(transformation, solution, saveName.toStdString());
            SaveTransformation(transformation);
            report += "已保存为转换“" + transformation.name + "”：" +
                      PrintSystemSpelling(transformation.source) + " -> " +
                      PrintSystemSpelling(transformation.target) + "\n";
        }
    } catch (const SystemCommonPointRangeError& error) {
        command.error(QString::fromUtf8(error.what()));
        return kExitFailed;
    } catch (const CommonPointError& error) {
        command.error(QString::fromUtf8(error.what()));
        return kExitFailed;
    } catch (const StoreError& error) {
        command.error(QString::fromUtf8(error.what()));
        return kExitFailed;
    } catch (const ArithmeticError&) {
        command.error(QString::fromUtf8(calculator::kComputationFailedMessage.data(),
                                        qsizetype(calculator::kComputationFailedMessage.size())));
        return kExitFailed;
    }
    return WriteStdout(command, report) ? kExitDone : kExitFailed;
}

}  // namespace wayfrel
