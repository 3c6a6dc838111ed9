// The window's four-parameter model: plane-to-plane common points, the
// height fit, and the model saved as the text the commands read.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QTableWidget>
#include <variant>

#include "calculator/calculator_core.h"
#include "calculator/common_point_report.h"
#include "calculator/local_model_solve.h"
#include "common_points_window.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/four_parameter.h"
#include "geodesy/height_fit.h"
#include "io/atomic_writer.h"
#include "text/local_model_text.h"
#include "ui/common/dialogs.h"
#include "ui/transform/geoid_file_choice.h"
#include "ui_common_points_window.h"

namespace wayfrel {
namespace {

// Passes the length explicitly, so the view need not end in a null character.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The height-fit choice: index 0 none, then constant, plane, quadratic.
std::optional<HeightFitKind> HeightFitChoice(int index) {
    // 4–7: the same after EGM96, 8–11 after a grid file (chosenGeoid).
    switch (index % 4) {
        // Example: index 10 (grid file + plane) gives 10 % 4 = 2, a plane; index 4 (EGM96 alone)
        // gives 0, no fit.
        case 1:
            return HeightFitKind::kConstant;
        case 2:
            return HeightFitKind::kPlane;
        case 3:
            return HeightFitKind::kQuadratic;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The four-parameter model is plane-to-plane only while neither system choice is set; with a
// chosen system the same radio button means the four-parameter part of a two-system solve.
bool CommonPointsWindow::localModelChosen() const {
    return ui_->model4->isChecked() && todaysSides();
}

std::optional<HeightFitKind> CommonPointsWindow::chosenHeightFit() const {
    return HeightFitChoice(ui_->heightFitCombo->currentIndex());
}

GeoidModel CommonPointsWindow::chosenGeoid() const {
    GeoidModel geoid;
    const int index = ui_->heightFitCombo->currentIndex();
    // Entries 8–11 carry the picked grid file's path in the local file-name encoding, and 4–7
    // carry "egm96". Below 4 the model is left default, which callers test with present().
    if (index >= 8) {
        geoid.spelling = QFile::encodeName(geoidFile_).toStdString();
    } else if (index >= 4) {
        geoid.spelling = "egm96";
    }
    return geoid;
}

// Only the grid-file entries (8–11) ask for a file; the other entries need nothing more.
void CommonPointsWindow::chooseGeoidFile(int index) {
    if (index < 8) {
        return;
    }
    const QString path = AskGeoidFile(this, QStringLiteral("高程异常模型（格网文件）"));
    if (path.isEmpty()) {
        // Cancelled with no file ever picked: the grid entries have nothing behind them, so fall
        // back to the same fit without a model, e.g. 10 → 2. With an earlier file, the index and
        // that file stay.
        if (geoidFile_.isEmpty()) {
            ui_->heightFitCombo->setCurrentIndex(index % 4);
        }
        return;
    }
    geoidFile_ = path;
    // The items name the file; the model is stored by its path.
    const QString name = QFileInfo(path).fileName();
    const QString fits[] = {QString(), QStringLiteral("+常数"), QStringLiteral("+平面"),
                            QStringLiteral("+二次曲面")};
    // Relabels all four grid entries together so each names the new file and shows its full path
    // as a tooltip.
    for (int i = 0; i < 4; ++i) {
        ui_->heightFitCombo->setItemText(8 + i, name + fits[i]);
        ui_->heightFitCombo->setItemData(8 + i, path, Qt::ToolTipRole);
    }
    // Refreshes the headings and clears the earlier results, since the model behind them changed.
    showModelColumns();
}

void CommonPointsWindow::showModelColumns() {
    showSystemColumns();
}

void CommonPointsWindow::computeLocalModel(const BlunderTestOptions& test) {
    const QString title = windowTitle();
    // One line per table row, so that a message's line number is the row's.
    std::string text;
    std::vector<int> rows;
    std::vector<bool> use;
    for (int row = 0; row < ui_->table->rowCount(); ++row) {
        if (!rowIsEmpty(row)) {
            QStringList fields;
            // Name, then the six coordinates, in column order, joined with commas.
            for (int column = kName; column <= kH84; ++column) {
                fields << cellText(row, column);
            }
            text += fields.join(u',').toStdString();
            rows.push_back(row);
            use.push_back(ui_->table->item(row, kUse)->checkState() == Qt::Checked);
        }
        text += "\n";
    }
    if (rows.empty()) {
        CurrentDialogs().showMessage(
            this, title, QStringLiteral("表中没有公共点：每行填写点名、X、Y、h、x、y、H"));
        return;
    }
    // A geoid model needs latitude and longitude, which plane-to-plane rows do not have, so it is
    // refused here before reading.
    if (chosenGeoid().present()) {
        CurrentDialogs().showMessage(
            this, title,
            QStringLiteral(
                "高程异常模型需要经纬度：请选择坐标系之间求解（从 wgs84 到平面坐标系）"));
        return;
    }
    auto reading = ReadLocalPointList(text);
    if (const auto* error = std::get_if<LocalPointListError>(&reading)) {
        CurrentDialogs().showMessage(this, title, FromUtf8(error->message));
        return;
    }
    // The solution `solve --points --model 4` computes, with its report.
    const std::optional<HeightFitKind> kind = HeightFitChoice(ui_->heightFitCombo->currentIndex());
    // The reading holds the point rows here, because the error case has already returned.
    auto solved = calculator::SolveLocalModelReported(std::get<std::vector<LocalPointRow>>(reading),
                                                      use, kind, test);
    if (const auto* failure = std::get_if<std::string>(&solved)) {
        CurrentDialogs().showMessage(this, title, FromUtf8(*failure));
        return;
    }
    const calculator::LocalModelSolve& solution = std::get<calculator::LocalModelSolve>(solved);
    const FourParameterSolution& four = solution.plane;
    const std::optional<HeightFitSolution>& fit = solution.height;
    LocalModel model;
    model.plane = four.parameters;
    if (fit) {
        model.height = fit->fit;
    }
    report_ = FromUtf8(solution.report);
    // Residual i belongs to the i-th point read, which is table row rows[i]; both sizes bound the
    // loop.
    for (std::size_t i = 0; i < four.residuals.size() && i < rows.size(); ++i) {
        const FourParameterResidual& r = four.residuals[i];
        const int row = rows[i];
        ui_->table->item(row, kNorth)->setText(FromUtf8(calculator::FormatFixed(r.north, 3)));
        ui_->table->item(row, kEast)->setText(FromUtf8(calculator::FormatFixed(r.east, 3)));
        ui_->table->item(row, kHorizontal)
            ->setText(FromUtf8(calculator::FormatFixed(r.horizontal, 3)));
        ui_->table->item(row, kUp)->setText(
            fit ? FromUtf8(calculator::FormatFixed(fit->residuals[i].residual, 3))
                : QStringLiteral("-"));
        // The leave-one-out column is not filled by this solve.
        ui_->table->item(row, kLeftOut)->setText(QStringLiteral("-"));
        // When both the plane and the height test flag a row, the note shown is the plane's.
        const bool planeBlunder = i < four.tests.size() && four.tests[i].probableBlunder;
        const bool heightBlunder = fit && i < fit->tests.size() && fit->tests[i].probableBlunder;
        if (planeBlunder || heightBlunder) {
            markRow(row,
                    FromUtf8(planeBlunder ? four.tests[i].blunderNote : fit->tests[i].blunderNote));
        }
    }
    // The box: parameters, RMS, tests and warnings in words; the residual
    // tables are in the table, the model's file lines (four:, height:) in the
    // copied text and the saved file.
    QStringList summary;
    for (const QString& line : report_.split(u'\n', Qt::SkipEmptyParts)) {
        // Comma-bearing lines (residual rows, model file lines) are left out of the box but stay
        // in report_.
        if (!line.contains(u',')) {
            summary << line;
        }
    }
    ui_->resultText->setPlainText(summary.join(u'\n'));
    // Kept for saveLocalModel; the apply button, relabelled for plane-to-plane, becomes usable
    // only after a successful solve.
    localModelText_ = FromUtf8(LocalModelText(model));
    ui_->applyButton->setEnabled(true);
}

void CommonPointsWindow::saveLocalModel() {
    // Nothing has been solved yet, so there is nothing to save.
    if (localModelText_.isEmpty()) {
        return;
    }
    QString filter;
    const QString path = CurrentDialogs().askSaveFileNameAndFilter(
        this, QStringLiteral("保存四参数模型"), QStringLiteral("模型文本 (*.txt)"), &filter);
    if (path.isEmpty()) {
        return;
    }
    QString error;
    // On failure the writer's error text is shown with the path in native separators.
    if (!WriteFileAtomically(path, localModelText_.toStdString(), &error)) {
        CurrentDialogs().showMessage(
            this, windowTitle(),
            QStringLiteral("无法保存文件“%1”：%2").arg(QDir::toNativeSeparators(path), error));
    }
}

}  // namespace wayfrel
