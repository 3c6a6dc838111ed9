// The window's two systems: common points known in any two coordinate
// systems, solved with run/system_shift_solve and kept as a saved
// transformation.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <variant>

#include "calculator/calculator_core.h"
#include "calculator/common_point_report.h"
#include "common_points_window.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/packed_angle.h"
#include "io/saved_store.h"
#include "run/system_shift_solve.h"
#include "text/number_field.h"
#include "text/packed_angle_field.h"
#include "text/saved_files.h"
#include "text/system_spelling.h"
#include "ui/common/dialogs.h"
#include "ui/transform/system_choice.h"
#include "ui_common_points_window.h"

namespace wayfrel {
namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

bool IsWgs84(const CoordinateSystem& system) {
    return system.IsGeographic() && system.datum == Datum::kWgs84 &&
           system.toWgs84 == SevenParameters{};
}

}  // namespace

void CommonPointsWindow::setUpSystems() {
    sourceChoice_ = new SystemChoice(
        this,
        {QStringLiteral("源坐标系"), QStringLiteral("按上方选项和Lo"),
         QStringLiteral("上方“坐标系”选项（54、80、2000）和Lo的高斯-克吕格平面坐标；"
                        "Y带带号时按带号取中央子午线"),
         PresetSpellings(), QStringLiteral("sourceSystem"), QStringLiteral("sourceEditButton")});
    targetChoice_ = new SystemChoice(
        this,
        {QStringLiteral("目标坐标系"), QStringLiteral("WGS-84经纬度"),
         QStringLiteral("WGS-84的纬度B、经度L（十进制度或度°分′秒″）和大地高H84"),
         PresetSpellings(), QStringLiteral("targetSystem"), QStringLiteral("targetEditButton")});
    for (auto [holder, choice] : {std::pair{ui_->sourceHolder, sourceChoice_},
                                  std::pair{ui_->targetHolder, targetChoice_}}) {
        choice->setToolTip(holder->toolTip());
        delete ui_->systemsLayout->replaceWidget(holder, choice);
        delete holder;
        connect(choice, &SystemChoice::changed, this, &CommonPointsWindow::showSystemColumns);
    }
    connect(ui_->saveTransformationButton, &QPushButton::clicked, this,
            &CommonPointsWindow::saveTransformation);
}

bool CommonPointsWindow::todaysSides() const {
    return !sourceChoice_->system() && !targetChoice_->system();
}

std::optional<Transformation> CommonPointsWindow::chosenSystems() {
    Transformation systems;
    if (const std::optional<CoordinateSystem> source = sourceChoice_->system()) {
        systems.source = *source;
    } else {
        // The datum option and Lo: the datum's own system on that meridian.
        const std::string loText = ui_->loEdit->text().toStdString();
        const std::optional<double> lo = ReadNumberField(loText);
        std::optional<std::string> problem;
        if (!lo) {
            problem = "Lo不是数字：“" + loText + "”";
        } else {
            problem = PackedAngleProblem("Lo", loText, *lo);
        }
        if (problem) {
            CurrentDialogs().showMessage(this, windowTitle(), FromUtf8(*problem));
            ui_->loEdit->setFocus();
            return std::nullopt;
        }
        systems.source = StandardSystem(datum());
        GaussKrugerProjection projection;
        projection.centralMeridian = DmsToRad(*lo) * kDegreesPerRadian;
        systems.source.projection = projection;
    }
    systems.target = targetChoice_->system().value_or(StandardSystem(Datum::kWgs84));
    return systems;
}

void CommonPointsWindow::showSystemColumns() {
    const bool today = todaysSides();
    ui_->datumBox->setEnabled(!localModelChosen() && !sourceChoice_->system());
    ui_->loEdit->setEnabled(!localModelChosen() && !sourceChoice_->system());
    if (!localModelChosen()) {
        QStringList inputs = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("H"),
                              QStringLiteral("B"), QStringLiteral("L"), QStringLiteral("H84")};
        if (!today) {
            const std::optional<CoordinateSystem> source = sourceChoice_->system();
            const std::optional<CoordinateSystem> target = targetChoice_->system();
            const bool sourceDegrees = source && source->IsGeographic();
            const bool targetDegrees = !target || target->IsGeographic();
            inputs = {sourceDegrees ? QStringLiteral("源B") : QStringLiteral("源X"),
                      sourceDegrees ? QStringLiteral("源L") : QStringLiteral("源Y"),
                      QStringLiteral("源H"),
                      targetDegrees ? QStringLiteral("目标B") : QStringLiteral("目标X"),
                      targetDegrees ? QStringLiteral("目标L") : QStringLiteral("目标Y"),
                      QStringLiteral("目标H")};
        }
        for (int column = kX; column <= kH84; ++column) {
            ui_->table->horizontalHeaderItem(column)->setText(inputs[column - kX]);
        }
    }
    clearResults();
}

void CommonPointsWindow::computeBetweenSystems(const BlunderTestOptions& test) {
    const QString title = windowTitle();
    std::optional<Transformation> systems = chosenSystems();
    if (!systems) {
        return;
    }
    const bool fromDegrees = systems->source.IsGeographic();
    const bool toDegrees = systems->target.IsGeographic();
    std::vector<SystemCommonPoint> points;
    std::vector<int> rows;
    for (int row = 0; row < ui_->table->rowCount(); ++row) {
        if (rowIsEmpty(row)) {
            continue;
        }
        std::vector<std::string> fields;
        for (int column = kName; column <= kH84; ++column) {
            fields.push_back(cellText(row, column).toStdString());
        }
        auto reading = ReadSystemCommonPointFields(fields, fromDegrees, toDegrees,
                                                   static_cast<std::size_t>(row + 1));
        if (const auto* error = std::get_if<SystemCommonPointError>(&reading)) {
            CurrentDialogs().showMessage(this, title, FromUtf8(error->message));
            ui_->table->setCurrentCell(row, kName);
            ui_->table->setFocus();
            return;
        }
        SystemCommonPoint point = std::get<SystemCommonPoint>(std::move(reading));
        point.use = ui_->table->item(row, kUse)->checkState() == Qt::Checked;
        points.push_back(std::move(point));
        rows.push_back(row);
    }
    if (points.empty()) {
        CurrentDialogs().showMessage(
            this, title,
            QStringLiteral(
                "表中没有公共点：每行填写点名、源坐标系的三个坐标、目标坐标系的三个坐标"));
        return;
    }
    CommonPointSolution solution;
    try {
        solution = SolveSystemShift(*systems, points,
                                    ui_->model7->isChecked() ? ShiftModelKind::kSevenParameters
                                                             : ShiftModelKind::kThreeParameters,
                                    test);
        report_ = FromUtf8(calculator::CommonPointReport(ReportedPoints(points), solution));
    } catch (const SystemCommonPointRangeError& error) {
        CurrentDialogs().showMessage(this, title, QString::fromUtf8(error.what()));
        ui_->table->setCurrentCell(rows[error.index()], kName);
        return;
    } catch (const CommonPointError& error) {
        CurrentDialogs().showMessage(this, title, QString::fromUtf8(error.what()));
        return;
    } catch (const ArithmeticError&) {
        CurrentDialogs().showMessage(this, title, FromUtf8(calculator::kComputationFailedMessage));
        return;
    }
    showSolution(solution, rows);
    solvedSystems_ = SolvedTransformation(*systems, solution, {});
    solution_ = std::move(solution);
    // In force in the main window: a chosen system against WGS-84 takes the
    // solved shift as its own.
    ui_->applyButton->setEnabled(sourceChoice_->system() && IsWgs84(systems->target));
    ui_->copyCommandButton->setEnabled(false);  // convert's options are the datum's
    ui_->saveTransformationButton->setEnabled(true);
}

void CommonPointsWindow::saveTransformation() {
    if (!solvedSystems_) {
        return;
    }
    const QString name = ui_->transformationNameEdit->text().trimmed();
    if (!IsUsableName(name.toStdString())) {
        CurrentDialogs().showMessage(this, windowTitle(),
                                     name.isEmpty()
                                         ? QStringLiteral("请在“转换名称”中填写名称")
                                         : QStringLiteral("名称“%1”不能用作文件名").arg(name));
        ui_->transformationNameEdit->setFocus();
        return;
    }
    Transformation saved = *solvedSystems_;
    saved.name = name.toStdString();
    try {
        SaveTransformation(saved);
    } catch (const StoreError& error) {
        CurrentDialogs().showMessage(this, windowTitle(), QString::fromUtf8(error.what()));
        return;
    }
    ui_->resultText->appendPlainText(QStringLiteral("已保存为转换“%1”：%2 -> %3")
                                         .arg(name, FromUtf8(PrintSystemSpelling(saved.source)),
                                              FromUtf8(PrintSystemSpelling(saved.target))));
}

}  // namespace wayfrel
