// wayfrel solve --points --from --to: common points in any two systems.
#include "solve_systems.h"

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "calculator/calculator_core.h"
#include "calculator/common_point_report.h"
#include "command_line.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/common_point_solution.h"
#include "geodesy/system_projection.h"
#include "geodesy/transformation.h"
#include "io/saved_store.h"
#include "io/sheet_file.h"
#include "text/common_point_list.h"
#include "text/number_field.h"
#include "text/system_point_list.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

}  // namespace

int SolveBetweenSystems(const CommandLine& command, const QString& path, int model,
                        const QString& from, const QString& to, const QString& saveName,
                        const QString& sigma, const std::optional<std::string>& sheet) {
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
    QString prefix;
    QString readError;
    const std::optional<std::string> read =
        ReadPointsFileText(path, sheet, {}, &prefix, &readError);
    if (!read) {
        command.error(readError);
        return kExitFailed;
    }
    const std::string& text = *read;

    std::vector<CommonPoint> named;  // what the report needs: names and use
    std::vector<EarthCentredPair> pairs;
    try {
        const SystemProjection source(transformation.source);
        const SystemProjection target(transformation.target);
        for (const CommonPointLine& line : CommonPointLines(text)) {
            const std::span<const std::string> fields(line.fields);
            const QString where =
                prefix + QString("第%1行“%2”")
                             .arg(line.line)
                             .arg(Text(fields.empty() ? std::string() : fields[0]));
            if (fields.size() != 7) {
                command.error(where +
                              QString("应有7个字段：点名，--from 的 %1，--to 的 %2，而不是%3个")
                                  .arg(transformation.source.IsGeographic() ? "B,L,H" : "X,Y,H",
                                       transformation.target.IsGeographic() ? "B,L,H" : "X,Y,H")
                                  .arg(fields.size()));
                return kExitFailed;
            }
            const auto a =
                ReadSystemSide(fields.subspan(1, 3), transformation.source.IsGeographic());
            const auto b =
                ReadSystemSide(fields.subspan(4, 3), transformation.target.IsGeographic());
            for (const auto* side : {&a, &b}) {
                if (const auto* reason = std::get_if<std::string>(side)) {
                    command.error(where + "：" + Text(*reason));
                    return kExitFailed;
                }
            }
            GeodeticPoint ga, gb;
            try {
                ga = source.ToGeodetic(std::get<SystemPoint>(a));
                gb = target.ToGeodetic(std::get<SystemPoint>(b));
            } catch (const ArithmeticError&) {
                command.error(where + "：坐标不在坐标系的有效范围内（或 Y 的带号不符）");
                return kExitFailed;
            }
            pairs.push_back({source.ToEarthCentred(ga), target.ToEarthCentred(gb),
                             gb.latitude * kRadiansPerDegree, gb.longitude * kRadiansPerDegree,
                             true});
            CommonPoint point;
            point.name = fields[0];
            named.push_back(point);
        }
    } catch (const ArithmeticError& e) {
        command.error(QString("坐标系无法使用：%1").arg(Text(e.what())));
        return kExitFailed;
    }
    if (pairs.empty()) {
        command.error("没有公共点");
        return kExitFailed;
    }

    std::string report;
    try {
        const ShiftModelKind kind =
            model == 7 ? ShiftModelKind::kSevenParameters : ShiftModelKind::kThreeParameters;
        const CommonPointSolution solution = SolveEarthCentredPairs(pairs, kind, test);
        report = calculator::CommonPointReport(named, solution);
        if (!saveName.isEmpty()) {
            transformation.name = saveName.toStdString();
            transformation.direct = solution.parameters;
            SaveTransformation(transformation);
            report += "已保存为转换“" + transformation.name + "”：" +
                      PrintSystemSpelling(transformation.source) + " -> " +
                      PrintSystemSpelling(transformation.target) + "\n";
        }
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
