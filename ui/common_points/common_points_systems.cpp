// The window's two systems: common points known in any two coordinate
// systems, solved with run/system_shift_solve and kept as a saved
// transformation.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <span>
#include <variant>

#include "calculator/calculator_core.h"
#include "calculator/common_point_report.h"
#include "calculator/solver_failure.h"
#include "calculator/transformation_solve.h"
#include "common_points_window.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/packed_angle.h"
#include "geodesy/transformation_solution.h"
#include "io/saved_store.h"
#include "text/number_field.h"
#include "text/packed_angle_field.h"
#include "text/saved_files.h"
#include "text/system_point_list.h"
#include "text/system_spelling.h"
#include "ui/common/dialogs.h"
#include "ui/transform/system_choice.h"
#include "ui_common_points_window.h"

namespace wayfrel {
namespace {

// Builds from the view's length, so the text need not end in a null character.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Turns the radians DmsToRad gives back into decimal degrees for the projection's central
// meridian.
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

}  // namespace

void CommonPointsWindow::setUpSystems() {
    // The two system choices are built in code and take the place of placeholder widgets from the
    // form; their object names are what findChild and the tests look them up by.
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
        // replaceWidget hands back the layout item that held the placeholder; deleting that item
        // and then the placeholder leaves only the choice in the layout.
        delete ui_->systemsLayout->replaceWidget(holder, choice);
        delete holder;
        // Every change of either side refreshes the headings and enabled options and clears the
        // results.
        connect(choice, &SystemChoice::changed, this, &CommonPointsWindow::showSystemColumns);
    }
    connect(ui_->saveTransformationButton, &QPushButton::clicked, this,
            &CommonPointsWindow::saveTransformation);
}

// Today's sides: no system chosen on either side, so the source comes from the datum option and Lo
// and the target is WGS-84.
bool CommonPointsWindow::todaysSides() const {
    return !sourceChoice_->system() && !targetChoice_->system();
}

// Returns nullopt, after a message and with focus on Lo, when Lo is not a number or
// PackedAngleProblem objects to it; a chosen source never reads Lo.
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
        // The datum option's standard system, projected Gauss-Krüger on the meridian typed in Lo.
        systems.source = StandardSystem(datum());
        GaussKrugerProjection projection;
        projection.centralMeridian = DmsToRad(*lo) * kDegreesPerRadian;
        systems.source.projection = projection;
    }
    // An unset target means WGS-84, the same default that todaysSides and the headings assume.
    systems.target = targetChoice_->system().value_or(StandardSystem(Datum::kWgs84));
    return systems;
}

TransformationModel CommonPointsWindow::chosenModel() const {
    // Checked in this order; with none of 7, 4, 3+4 or 7+4 checked the model is three parameters.
    if (ui_->model7->isChecked()) {
        return TransformationModel::kSeven;
    }
    if (ui_->model4->isChecked()) {
        return TransformationModel::kFour;
    }
    if (ui_->model34->isChecked()) {
        return TransformationModel::kThreeFour;
    }
    if (ui_->model74->isChecked()) {
        return TransformationModel::kSevenFour;
    }
    return TransformationModel::kThree;
}

void CommonPointsWindow::showSystemColumns() {
    const bool today = todaysSides();
    const bool planeToPlane = localModelChosen();  // today's four parameters, as typed
    const std::optional<CoordinateSystem> source = sourceChoice_->system();
    const std::optional<CoordinateSystem> target = targetChoice_->system();
    // The datum option and Lo matter only when the source is built from them: not plane-to-plane
    // and no source chosen.
    ui_->datumBox->setEnabled(!planeToPlane && !source);
    ui_->loEdit->setEnabled(!planeToPlane && !source);
    // 3+4 and 7+4 need two systems; the height fit a plane target or a grid.
    ui_->model34->setEnabled(!today);
    ui_->model74->setEnabled(!today);
    if (today && (ui_->model34->isChecked() || ui_->model74->isChecked())) {
        ui_->model7->setChecked(true);  // comes back here through its toggle
        return;
    }
    // The height fit applies to plane-to-plane rows or to two systems, not to today's
    // datum-to-WGS-84 solve.
    ui_->heightFitCombo->setEnabled(planeToPlane || !today);
    // True when the target columns hold the local grid's x, y, H instead of the target system's
    // coordinates.
    const bool local = !today && (HasPlanePart(chosenModel()) || chosenHeightFit().has_value() ||
                                  chosenGeoid().present());
    QStringList inputs;
    if (planeToPlane) {
        inputs = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("h"),
                  QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("H")};
    } else if (today) {
        inputs = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("H"),
                  QStringLiteral("B"), QStringLiteral("L"), QStringLiteral("H84")};
    } else {
        const bool sourceDegrees = source && source->IsGeographic();
        // An unset target is WGS-84, so it counts as geographic; an unset source here is the datum
        // plane on Lo, so it reads X and Y.
        const bool targetDegrees = !target || target->IsGeographic();
        inputs = {sourceDegrees ? QStringLiteral("源B") : QStringLiteral("源X"),
                  sourceDegrees ? QStringLiteral("源L") : QStringLiteral("源Y"),
                  QStringLiteral("源H")};
        if (local) {
            inputs << QStringLiteral("本地x") << QStringLiteral("本地y") << QStringLiteral("本地H");
        } else {
            inputs << (targetDegrees ? QStringLiteral("目标B") : QStringLiteral("目标X"))
                   << (targetDegrees ? QStringLiteral("目标L") : QStringLiteral("目标Y"))
                   << QStringLiteral("目标H");
        }
    }
    // Each branch gives one heading per column from kX to kH84, in column order.
    for (int column = kX; column <= kH84; ++column) {
        ui_->table->horizontalHeaderItem(column)->setText(inputs[column - kX]);
    }
    // Which height each height column holds: a system with a geoid model, and
    // the local side of a height fit or a geoid, hold normal heights.
    if (!planeToPlane && !today) {
        const auto kind = [](bool normal) {
            return normal ? QStringLiteral("正常高（米）") : QStringLiteral("大地高（米）");
        };
        // The local side holds normal heights only when a height fit or geoid model stands between
        // it and the source.
        const bool localNormal = local && (chosenHeightFit() || chosenGeoid().present());
        ui_->table->horizontalHeaderItem(kH)->setToolTip(kind(source && source->geoid.present()));
        ui_->table->horizontalHeaderItem(kH84)->setToolTip(
            kind(localNormal || (target && target->geoid.present())));
    }
    // Without a fit the up column reuses the north column's tooltip.
    const bool heightFitted = (planeToPlane || !today) && chosenHeightFit().has_value();
    ui_->table->horizontalHeaderItem(kUp)->setToolTip(
        heightFitted ? QStringLiteral("高程拟合残差（米）：本地高程 H 减 h − ζ(x, y)")
                     : ui_->table->horizontalHeaderItem(kNorth)->toolTip());
    ui_->applyButton->setText(planeToPlane ? QStringLiteral("保存模型…")
                                           : QStringLiteral("应用到主窗口"));
    // Results computed under other settings are cleared so they cannot be read as belonging to
    // these.
    clearResults();
}

void CommonPointsWindow::computeBetweenSystems(const BlunderTestOptions& test) {
    const QString title = windowTitle();
    // A message has already been shown when this is nullopt, so nothing more is said here.
    std::optional<Transformation> systems = chosenSystems();
    if (!systems) {
        return;
    }
    TransformationSolveOptions options;
    options.model = chosenModel();
    options.height = chosenHeightFit();
    options.test = test;
    options.geoid = chosenGeoid();
    // With a local part the target side is the local grid's x, y, H.
    const bool local =
        HasPlanePart(options.model) || options.height.has_value() || options.geoid.present();
    const bool fromDegrees = systems->source.IsGeographic();
    // A geographic target is read in degrees only without a local part, because with one the
    // target columns hold grid x, y, H.
    const bool toDegrees = systems->target.IsGeographic() && !local;
    std::vector<SystemCommonPoint> points;
    std::vector<std::string> names;
    std::vector<int> rows;
    for (int row = 0; row < ui_->table->rowCount(); ++row) {
        if (rowIsEmpty(row)) {
            continue;
        }
        // Field 0 is the name, 1–3 the source side and 4–6 the target side, as the subspans below
        // take them.
        std::vector<std::string> fields = rowFields(row);
        const QString where = QStringLiteral("第%1行“%2”").arg(row + 1).arg(FromUtf8(fields[0]));
        const auto from = ReadSystemSide(std::span(fields).subspan(1, 3), fromDegrees);
        const auto to = ReadSystemSide(std::span(fields).subspan(4, 3), toDegrees);
        // The first side that does not read stops the solve: the message names the 1-based row and
        // point, and the cursor goes to that side's first column, kX or kB.
        for (const auto& [side, column] : {std::pair{&from, kX}, std::pair{&to, kB}}) {
            if (const auto* reason = std::get_if<std::string>(side)) {
                CurrentDialogs().showMessage(this, title, where + "：" + FromUtf8(*reason));
                ui_->table->setCurrentCell(row, column);
                ui_->table->setFocus();
                return;
            }
        }
        // Both sides read here, so std::get cannot throw; the use box is taken as it stands.
        points.push_back({fields[0], std::get<SystemPoint>(from), std::get<SystemPoint>(to),
                          ui_->table->item(row, kUse)->checkState() == Qt::Checked});
        names.push_back(fields[0]);
        rows.push_back(row);
    }
    // Every row was empty.
    if (points.empty()) {
        CurrentDialogs().showMessage(
            this, title,
            QStringLiteral(
                "表中没有公共点：每行填写点名、源坐标系的三个坐标、目标坐标系的三个坐标"));
        return;
    }
    TransformationSolution solution;
    // The solve runs inside SolverFailure, which yields a message when it fails; that message is
    // shown and nothing is kept.
    if (const auto failure = calculator::SolverFailure([&] {
            solution = SolveTransformation(systems->source, systems->target, points, options);
        })) {
        CurrentDialogs().showMessage(this, title, FromUtf8(*failure));
        return;
    }
    report_ = FromUtf8(calculator::TransformationReport(names, solution));
    showTransformationSolution(solution, rows);
    // Kept for saveTransformation; solution_ keeps the shift part.
    solvedSystems_ = solution.transformation;
    solution_ = solution.shift;
    // In force in the main window: any transformation whose source the main
    // window reads (a plane system) and that ends in WGS-84 or a local grid;
    // saved under a name for the commands.
    ui_->applyButton->setEnabled(true);
    // The copied command is turned off for this solve, while apply and save are turned on.
    ui_->copyCommandButton->setEnabled(false);  // convert's options are the datum's
    ui_->saveTransformationButton->setEnabled(true);
}

// Row i of `rows` receives the i-th entry of each residual list; each list is size-checked before
// use, so a shorter list leaves that row's cells as they were.
void CommonPointsWindow::showTransformationSolution(const TransformationSolution& solution,
                                                    const std::vector<int>& rows) {
    const auto fixed = [](double value) { return FromUtf8(calculator::FormatFixed(value, 3)); };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        QTableWidgetItem* north = ui_->table->item(row, kNorth);
        QTableWidgetItem* east = ui_->table->item(row, kEast);
        QTableWidgetItem* up = ui_->table->item(row, kUp);
        QTableWidgetItem* horizontal = ui_->table->item(row, kHorizontal);
        QStringList blunders;
        // The plane residuals of the last plane part: the four parameters',
        // else the shift's.
        if (solution.plane && i < solution.plane->residuals.size()) {
            const FourParameterResidual& r = solution.plane->residuals[i];
            north->setText(fixed(r.north));
            east->setText(fixed(r.east));
            horizontal->setText(fixed(r.horizontal));
            if (i < solution.plane->tests.size() && solution.plane->tests[i].probableBlunder) {
                blunders << FromUtf8(solution.plane->tests[i].blunderNote);
            }
        } else if (solution.shift && i < solution.shift->points.size()) {
            const CommonPointResult& r = solution.shift->points[i];
            north->setText(fixed(r.residual.north));
            east->setText(fixed(r.residual.east));
            horizontal->setText(fixed(r.residual.horizontal));
        }
        // The up column takes the height fit's residual, else the shift's vertical residual, else
        // "-".
        if (solution.height && i < solution.height->residuals.size()) {
            up->setText(fixed(solution.height->residuals[i].residual));
            if (i < solution.height->tests.size() && solution.height->tests[i].probableBlunder) {
                blunders << FromUtf8(solution.height->tests[i].blunderNote);
            }
        } else if (solution.shift && i < solution.shift->points.size()) {
            up->setText(fixed(solution.shift->points[i].residual.up));
        } else {
            up->setText(QStringLiteral("-"));
        }
        QString leftOut = QStringLiteral("-");
        if (solution.shift && i < solution.shift->points.size()) {
            const CommonPointResult& r = solution.shift->points[i];
            // Leave-one-out is shown only without a plane part, that is when the plane columns
            // hold the shift's own residuals.
            if (r.leaveOneOut && !solution.plane) {
                leftOut = fixed(r.leaveOneOut->horizontal);
            }
            if (r.probableBlunder) {
                blunders << FromUtf8(r.blunderNote);
            }
        }
        ui_->table->item(row, kLeftOut)->setText(leftOut);
        // Notes from the plane, height and shift tests are joined one per line into the row's
        // mark.
        if (!blunders.isEmpty()) {
            markRow(row, blunders.join(u'\n'));
        }
    }
    // The box: the parameters, RMS, tests and warnings; the residual tables
    // stand in the table (the copied text holds both).
    QStringList summary;
    // The shift's parameter table comes first, ahead of the filtered report lines.
    if (solution.shift) {
        summary << FromUtf8(
            calculator::ParameterTable(solution.shift->parameters, solution.shift->model));
    }
    for (const QString& line : report_.split(u'\n', Qt::SkipEmptyParts)) {
        // Readable figures only: the saved file's raw lines (four:…,
        // height:…) and the residual rows stay in the copied text.
        if (!line.contains(u'\t') && !line.startsWith(QStringLiteral("--")) &&
            !line.contains(QStringLiteral("点名")) &&
            !(line.contains(u',') && !line.contains(u'：'))) {
            summary << line;
        }
    }
    ui_->resultText->setPlainText(summary.join(u'\n'));
}

void CommonPointsWindow::saveTransformation() {
    // Only a successful two-system solve sets solvedSystems_.
    if (!solvedSystems_) {
        return;
    }
    const QString name = ui_->transformationNameEdit->text().trimmed();
    // An empty name and a name not usable as a file name get different messages, and focus returns
    // to the name field.
    if (!IsUsableName(name.toStdString())) {
        CurrentDialogs().showMessage(this, windowTitle(),
                                     name.isEmpty()
                                         ? QStringLiteral("请在“转换名称”中填写名称")
                                         : QStringLiteral("名称“%1”不能用作文件名").arg(name));
        ui_->transformationNameEdit->setFocus();
        return;
    }
    // The name goes on a copy, so solvedSystems_ is unchanged and can be saved again under another
    // name.
    Transformation saved = *solvedSystems_;
    saved.name = name.toStdString();
    try {
        SaveTransformation(saved);
    } catch (const StoreError& error) {
        CurrentDialogs().showMessage(this, windowTitle(), QString::fromUtf8(error.what()));
        return;
    }
    // The confirmation is appended, so the solve's summary stays above it.
    ui_->resultText->appendPlainText(QStringLiteral("已保存为转换“%1”：%2 -> %3")
                                         .arg(name, FromUtf8(PrintSystemSpelling(saved.source)),
                                              FromUtf8(PrintSystemSpelling(saved.target))));
}

}  // namespace wayfrel
