/*
 * Runs a window where the user enters common points (a name, plane X/Y/H, geodetic B/L/H84 and a
 * "use" check box per row), solves shift parameters from them, shows each point's residuals and
 * blunder marks, and hands the result to the main window. "计算" goes through compute and solve:
 * solve clears old results, reads σ, then picks the local-model path, the between-systems path, or
 * the path that reads each non-empty row here and calls SolveCommonPointsReported. showSolution
 * writes the results back to the rows they came from. solution_, report_, solvedSystems_ and
 * solvedInputs_ hold the last solution, and dropStaleSolution clears them when an input differs
 * from the snapshot taken at solving. Loading, pasting and saving all go through fillRow and the
 * same column order.
 */
#include "common_points_window.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <exception>
#include <span>
#include <variant>

#include "calculator/calculator_core.h"
#include "calculator/common_point_report.h"
#include "calculator/common_point_solve.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/ellipsoid.h"
#include "io/atomic_writer.h"
#include "io/sheet_file.h"
#include "run/run_defaults.h"
#include "text/common_point_list.h"
#include "text/number_field.h"
#include "text/packed_angle_field.h"
#include "ui/common/dialogs.h"
#include "ui/common/keyboard.h"
#include "ui/common/screen_fit.h"
#include "ui/help/help_host.h"
#include "ui/transform/system_choice.h"
#include "ui_common_points_window.h"

namespace wayfrel {
namespace {

// The column a row's reason is about: the reason starts with the field's
// name ("X不是数字：…", "Y的带号…"); a wrong field count is the row's.
int BadColumn(const std::string& reason) {
    // "H84" must be tried before "H", because a reason such as "H84不是数字" also starts with "H" and
    // would otherwise select column kH.
    const std::pair<std::string_view, int> names[] = {
        {"H84", CommonPointsWindow::kH84}, {"X", CommonPointsWindow::kX},
        {"Y", CommonPointsWindow::kY},     {"H", CommonPointsWindow::kH},
        {"B", CommonPointsWindow::kB},     {"L", CommonPointsWindow::kL},
    };
    for (const auto& [name, column] : names) {
        if (std::string_view(reason).starts_with(name)) {
            return column;
        }
    }
    // No field name matched, as for a wrong field count, so the cursor goes to the row's name
    // cell.
    return CommonPointsWindow::kName;
}

// Background that markRow gives every cell of a row judged a probable blunder.
const QColor kBlunderColour(255, 176, 176);
// Rows the table starts with, and the least it is padded back to after a file is loaded.
constexpr int kStartRows = 8;

// Takes the length explicitly, so the view needs no terminating null.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A datum code counts as known when EllipsoidFor does not throw ArithmeticError; other exceptions
// are not caught here.
bool KnowsDatum(const char* code) {
    try {
        EllipsoidFor(code);
        return true;
    } catch (const ArithmeticError&) {
        return false;
    }
}

// A "使用" text from a file or a paste: unchecked for 否, 0, no, false, n.
bool UseFromText(const QString& text) {
    // Compared after trimming and lowercasing, so " No " unchecks the box; any other text, an
    // empty one included, leaves it checked.
    static const QStringList kNo = {QStringLiteral("否"), QStringLiteral("0"), QStringLiteral("no"),
                                    QStringLiteral("false"), QStringLiteral("n")};
    return !kNo.contains(text.trimmed().toLower());
}

}  // namespace

CommonPointsWindow::CommonPointsWindow(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::CommonPointsWindow>()) {
    ui_->setupUi(this);
    CloseOnEscape(*this);
    OpenHelpOnF1(*this, help::Section::kCommonPoints);
    KeepOnScreen(*this);
    // Makes the widget a top-level window even though it has a parent.
    setWindowFlag(Qt::Window);
    // The CGCS2000 option is shown only when its ellipsoid can be looked up.
    ui_->datum2000->setVisible(KnowsDatum("2000"));
    ui_->loEdit->setText(FromUtf8(kDefaultLo));

    QTableWidget* table = ui_->table;
    table->setColumnCount(kColumnCount);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("点名"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("H"),
         QStringLiteral("B"), QStringLiteral("L"), QStringLiteral("H84"), QStringLiteral("使用"),
         QStringLiteral("北(m)"), QStringLiteral("东(m)"), QStringLiteral("高(m)"),
         QStringLiteral("平面(m)"), QStringLiteral("剔除后平面(m)")});
    const QString residualTip =
        QStringLiteral("残差（米）：实测 WGS-84 位置减模型推算的位置，按北、东、高分解");
    // The residual tooltip goes on the columns from kNorth through kHorizontal, which sit next to
    // each other in header order.
    for (int column = kNorth; column <= kHorizontal; ++column) {
        table->horizontalHeaderItem(column)->setToolTip(residualTip);
    }
    table->horizontalHeaderItem(kLeftOut)->setToolTip(
        QStringLiteral("该点不参与解算时的平面残差（米）：粗差点在此列最明显"));
    table->horizontalHeaderItem(kUse)->setToolTip(
        QStringLiteral("取消勾选后再按“计  算”，该点不参与解算，仍显示其残差"));
    // One width per column, in the same order as the header labels above.
    const int widths[kColumnCount] = {60, 92, 88, 70, 110, 118, 80, 36, 62, 62, 62, 62, 104};
    for (int column = 0; column < kColumnCount; ++column) {
        table->setColumnWidth(column, widths[column]);
    }
    table->verticalHeader()->setDefaultSectionSize(22);
    ensureRows(kStartRows);
    // The filter takes over paste and Delete on the table; see eventFilter.
    table->installEventFilter(this);
    setUpSystems();

    connect(ui_->computeButton, &QPushButton::clicked, this, &CommonPointsWindow::compute);
    connect(ui_->copyButton, &QPushButton::clicked, this, &CommonPointsWindow::copyResult);
    // Copies the solved parameters as command options; it does nothing until a solution exists.
    connect(ui_->copyCommandButton, &QPushButton::clicked, this, [this] {
        if (solution_) {
            QGuiApplication::clipboard()->setText(
                FromUtf8(calculator::ConvertOptions(solution_->parameters, solution_->model)));
        }
    });
    // Every caption keeps a margin from its button's edges.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // Text width plus 24 pixels, so the caption keeps a 12-pixel margin on each side.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
    }
    // The parameter table's columns line up.
    ui_->resultText->setTabStopDistance(
        ui_->resultText->fontMetrics().horizontalAdvance(QStringLiteral("-00000.0000  ")));
    connect(ui_->loadButton, &QPushButton::clicked, this, &CommonPointsWindow::loadFile);
    connect(ui_->saveButton, &QPushButton::clicked, this, &CommonPointsWindow::saveCsv);
    connect(ui_->applyButton, &QPushButton::clicked, this, &CommonPointsWindow::applyToMain);
    for (QRadioButton* model :
         {ui_->model3, ui_->model7, ui_->model4, ui_->model34, ui_->model74}) {
        connect(model, &QRadioButton::toggled, this, [this](bool on) {
            // Only the button that turns on triggers the call, so one model change does not
            // refresh the columns twice.
            if (on) {
                showModelColumns();
            }
        });
    }
    connect(ui_->heightFitCombo, &QComboBox::currentIndexChanged, this,
            &CommonPointsWindow::showModelColumns);
    // activated fires on every user pick, even of the current entry, whereas currentIndexChanged
    // fires only when the entry changes.
    connect(ui_->heightFitCombo, &QComboBox::activated, this, &CommonPointsWindow::chooseGeoidFile);
    // Any edit of what was solved from takes the solution away, before it
    // can be saved or applied.
    connect(ui_->table, &QTableWidget::itemChanged, this, &CommonPointsWindow::dropStaleSolution);
    for (QLineEdit* edit : {ui_->loEdit, ui_->sigmaEdit}) {
        connect(edit, &QLineEdit::textChanged, this, &CommonPointsWindow::dropStaleSolution);
    }
    // Covers every radio button, the datum and model choices included.
    for (QRadioButton* option : findChildren<QRadioButton*>()) {
        connect(option, &QRadioButton::toggled, this, &CommonPointsWindow::dropStaleSolution);
    }
    connect(ui_->addRowButton, &QPushButton::clicked, this,
            [this] { ensureRows(ui_->table->rowCount() + 1); });
    // Removes the selected row, or the last row when none is selected.
    connect(ui_->removeRowButton, &QPushButton::clicked, this, [this] {
        const int row = ui_->table->currentRow();
        ui_->table->removeRow(row >= 0 ? row : ui_->table->rowCount() - 1);
        dropStaleSolution();
    });
}

CommonPointsWindow::~CommonPointsWindow() = default;

// Neither 1980 nor 2000 checked means Beijing 1954.
Datum CommonPointsWindow::datum() const {
    if (ui_->datum80->isChecked()) {
        return Datum::kXian1980;
    }
    if (ui_->datum2000->isChecked()) {
        return Datum::kCgcs2000;
    }
    return Datum::kBeijing1954;
}

QString CommonPointsWindow::resultText() const {
    return report_;
}

// Only ever adds rows. Each new row gets an item in every column, so item() is not null for rows
// made here. The use cell is a checkable box that starts checked; result columns are read-only and
// right-aligned; point columns keep the default editable flags.
void CommonPointsWindow::ensureRows(int count) {
    QTableWidget* table = ui_->table;
    while (table->rowCount() < count) {
        const int row = table->rowCount();
        table->insertRow(row);
        for (int column = 0; column < kColumnCount; ++column) {
            auto* item = new QTableWidgetItem();
            if (column == kUse) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Checked);
            } else if (column > kUse) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table->setItem(row, column, item);
        }
    }
}

QString CommonPointsWindow::cellText(int row, int column) const {
    const QTableWidgetItem* item = ui_->table->item(row, column);
    // Trimmed text, or empty text when the cell has no item.
    return item ? item->text().trimmed() : QString();
}

std::vector<std::string> CommonPointsWindow::rowFields(int row) const {
    std::vector<std::string> fields;
    // The seven point fields, in header order, are what ReadCommonPointFields expects.
    for (int column = kName; column <= kH84; ++column) {
        fields.push_back(cellText(row, column).toStdString());
    }
    return fields;
}

// Only the point columns count, so a row with nothing but its use box or old results is empty.
bool CommonPointsWindow::rowIsEmpty(int row) const {
    for (int column = kName; column <= kH84; ++column) {
        if (!cellText(row, column).isEmpty()) {
            return false;
        }
    }
    return true;
}

// Clears only the result columns' text, keeping the points. Every cell loses its blunder colour
// and tooltip. All stored solution state goes, and the buttons that use it are disabled.
void CommonPointsWindow::clearResults() {
    QTableWidget* table = ui_->table;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < kColumnCount; ++column) {
            QTableWidgetItem* item = table->item(row, column);
            if (item == nullptr) {
                continue;
            }
            if (column > kUse) {
                item->setText(QString());
            }
            item->setBackground(QBrush());
            item->setToolTip(QString());
        }
    }
    solution_.reset();
    report_.clear();
    localModelText_.clear();
    ui_->resultText->clear();
    ui_->applyButton->setEnabled(false);
    ui_->copyCommandButton->setEnabled(false);
    ui_->saveTransformationButton->setEnabled(false);
    solvedSystems_.reset();
}

void CommonPointsWindow::markRow(int row, const QString& why) {
    for (int column = 0; column < kColumnCount; ++column) {
        if (QTableWidgetItem* item = ui_->table->item(row, column)) {
            item->setBackground(kBlunderColour);
            item->setToolTip(why);
        }
    }
}

void CommonPointsWindow::compute() {
    // Set for the whole of solve, so item changes made while filling results do not drop the
    // solution.
    solving_ = true;  // the results filled in are no edit
    solve();
    solving_ = false;
    // A non-empty report means solve got as far as a solution; only then is the snapshot taken.
    if (!report_.isEmpty()) {
        solvedInputs_ = inputSnapshot();
    }
}

// Lo, σ and the datum number come first. Each row then adds its seven untrimmed point texts and
// its check state, or -1 with no item. Adding or removing a row changes the list's length, so the
// snapshot differs too.
QStringList CommonPointsWindow::inputSnapshot() const {
    QStringList inputs = {ui_->loEdit->text(), ui_->sigmaEdit->text(),
                          QString::number(static_cast<int>(datum()))};
    for (int row = 0; row < ui_->table->rowCount(); ++row) {
        for (int column = kName; column <= kH84; ++column) {
            const QTableWidgetItem* item = ui_->table->item(row, column);
            inputs << (item ? item->text() : QString());
        }
        const QTableWidgetItem* use = ui_->table->item(row, kUse);
        inputs << QString::number(use ? static_cast<int>(use->checkState()) : -1);
    }
    return inputs;
}

void CommonPointsWindow::dropStaleSolution() {
    // Only what was solved from other inputs goes: the results' own cells
    // and colours change no input.
    if (solving_ || report_.isEmpty() || inputSnapshot() == solvedInputs_) {
        return;
    }
    clearResults();
    ui_->resultText->setPlainText(QStringLiteral("公共点或参数已改动：请重新“计  算”。"));
}

void CommonPointsWindow::solve() {
    const QString title = windowTitle();
    // Clearing first means any failure below leaves no earlier result on show.
    clearResults();
    // σ is read for every model: the blunder test of each uses it.
    const auto read = calculator::ReadBlunderTestOptions(
        ui_->sigmaEdit->text().trimmed().toStdString(), "σ", false);
    // The reader returns either an error message or the options.
    if (const auto* message = std::get_if<std::string>(&read)) {
        CurrentDialogs().showMessage(this, title, FromUtf8(*message));
        ui_->sigmaEdit->setFocus();
        ui_->sigmaEdit->selectAll();
        return;
    }
    const BlunderTestOptions& test = std::get<BlunderTestOptions>(read);
    if (localModelChosen()) {
        computeLocalModel(test);
        return;
    }
    // When the sides are not today's plane and WGS-84 columns, each side is read in its chosen
    // system's form instead.
    if (!todaysSides()) {
        computeBetweenSystems(test);
        return;
    }
    const std::optional<double> lo = ReadNumberField(ui_->loEdit->text().toStdString());
    if (!lo) {
        CurrentDialogs().showMessage(this, title,
                                     QStringLiteral("Lo不是数字：“%1”").arg(ui_->loEdit->text()));
        ui_->loEdit->setFocus();
        return;
    }
    // A Lo that parses as a number can still be a badly packed angle.
    if (const auto problem = PackedAngleProblem("Lo", ui_->loEdit->text().toStdString(), *lo)) {
        CurrentDialogs().showMessage(this, title, FromUtf8(*problem));
        ui_->loEdit->setFocus();
        return;
    }
    const std::string datum(DatumInfoOf(this->datum()).code);
    std::vector<CommonPoint> points;
    std::vector<int> rows;
    // Empty rows are skipped. The first bad row stops the solve with a 1-based row number, and the
    // cursor goes to the field BadColumn names.
    for (int row = 0; row < ui_->table->rowCount(); ++row) {
        if (rowIsEmpty(row)) {
            continue;
        }
        std::vector<std::string> fields = rowFields(row);
        auto reading = ReadCommonPointFields(fields);
        if (const auto* reason = std::get_if<std::string>(&reading)) {
            CurrentDialogs().showMessage(this, title,
                                         QStringLiteral("第%1行").arg(row + 1) + FromUtf8(*reason));
            ui_->table->setCurrentCell(row, BadColumn(*reason));
            ui_->table->setFocus();
            return;
        }
        CommonPoint point = ToCommonPoint(std::get<CommonPointRow>(reading), datum, *lo);
        // An unchecked point is still passed on, so its residuals are still reported.
        point.use = ui_->table->item(row, kUse)->checkState() == Qt::Checked;
        points.push_back(std::move(point));
        // Records the table row of each point, so that results land on the right rows past skipped
        // blanks: with rows 0 and 2 filled, rows is {0, 2} and the second result goes to row 2.
        rows.push_back(row);
    }
    if (points.empty()) {
        CurrentDialogs().showMessage(
            this, title, QStringLiteral("表中没有公共点：每行填写点名、X、Y、H、B、L、H84"));
        return;
    }
    // The solution `solve --points` computes, with its report.
    auto solved = calculator::SolveCommonPointsReported(points,
                                                        ui_->model7->isChecked()
                                                            ? ShiftModelKind::kSevenParameters
                                                            : ShiftModelKind::kThreeParameters,
                                                        test);
    if (const auto* failure = std::get_if<std::string>(&solved)) {
        CurrentDialogs().showMessage(this, title, FromUtf8(*failure));
        return;
    }
    CommonPointSolution solution =
        std::move(std::get<calculator::CommonPointSolve>(solved).solution);
    report_ = FromUtf8(std::get<calculator::CommonPointSolve>(solved).report);
    showSolution(solution, rows);
    solvedSystems_ = chosenSystems();
    if (solvedSystems_) {
        // The solved shift becomes the direct parameters of the chosen pair of systems, when there
        // is one.
        solvedSystems_->direct = solution.parameters;
    }
    ui_->saveTransformationButton->setEnabled(solvedSystems_.has_value());
    solution_ = std::move(solution);
    // applyToMain sends this datum with the parameters.
    solvedDatum_ = this->datum();
    ui_->applyButton->setEnabled(true);
    ui_->copyCommandButton->setEnabled(true);
}

void CommonPointsWindow::showSolution(const CommonPointSolution& solution,
                                      const std::vector<int>& rows) {
    // Results and rows are paired by index, stopping at the shorter list.
    for (std::size_t i = 0; i < rows.size() && i < solution.points.size(); ++i) {
        const CommonPointResult& result = solution.points[i];
        const int row = rows[i];
        const double values[] = {result.residual.north, result.residual.east, result.residual.up,
                                 result.residual.horizontal};
        // k runs from 0 to 3 over kNorth, kNorth+1, kNorth+2 and kNorth+3, so north, east, up and
        // horizontal must stay consecutive columns. Each is shown to 3 decimals.
        for (int k = 0; k < 4; ++k) {
            ui_->table->item(row, kNorth + k)
                ->setText(FromUtf8(calculator::FormatFixed(values[k], 3)));
        }
        ui_->table->item(row, kLeftOut)
            ->setText(result.leaveOneOut
                          ? FromUtf8(calculator::FormatFixed(result.leaveOneOut->horizontal, 3))
                          : QStringLiteral("-"));
        // A probable blunder colours the whole row; an untestable point only gets its note as a
        // tooltip on the name.
        if (result.probableBlunder) {
            markRow(row, FromUtf8(result.blunderNote));
        } else if (result.test == BlunderTest::kUntestable) {
            ui_->table->item(row, kName)->setToolTip(FromUtf8(result.blunderNote));
        }
    }
    // The box shows the parameters as a labelled table, the RMS, blunders and
    // warnings; the residuals stand in the table (the copied text holds both,
    // the parameters as options of the command).
    QStringList summary = {
        FromUtf8(calculator::ParameterTable(solution.parameters, solution.model))};
    const QStringList reportLines = report_.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < reportLines.size(); ++i) {  // the options line is in the table
        if (!reportLines[i].contains(u'\t')) {
            summary << reportLines[i];
        }
    }
    ui_->resultText->setPlainText(summary.join(u'\n'));
}

void CommonPointsWindow::copyResult() {
    if (!report_.isEmpty()) {
        QGuiApplication::clipboard()->setText(report_);
    }
}

// A local model is saved. On today's sides the datum and parameters are sent. Otherwise the solved
// systems are sent, either as one system or as a transformation.
void CommonPointsWindow::applyToMain() {
    if (localModelChosen()) {
        saveLocalModel();
        return;
    }
    if (todaysSides()) {
        if (solution_) {
            emit applyRequested(Shift{solvedDatum_, solution_->parameters});
        }
        return;
    }
    if (!solvedSystems_) {
        return;
    }
    // Only a source system chosen against WGS-84, with no local model, becomes a single system
    // whose own toWgs84 is the solved shift.
    if (!solvedSystems_->HasLocalModel() && sourceChoice_->system() && !targetChoice_->system() &&
        solution_) {
        // A chosen system against WGS-84: that system with the solved shift
        // as its own.
        CoordinateSystem system = solvedSystems_->source;
        system.toWgs84 = solution_->parameters;
        if (!system.name.empty()) {
            system.name += "（求得参数）";
        }
        emit systemApplyRequested(system);
        return;
    }
    emit transformationApplyRequested(*solvedSystems_);
}

void CommonPointsWindow::pasteText(const QString& text, int row, int column) {
    // Splits on any of the three line endings, so text from any platform gives the same lines.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    bool first = true;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        const std::vector<std::string> fields = SplitCommonPointLine(line.toStdString());
        // A single column of names is no heading.
        const bool heading =
            first && column == kName && fields.size() >= 2 && IsCommonPointHeading(fields);
        first = false;
        if (!heading) {
            // A skipped heading does not use up a row; each other line fills the next row down.
            fillRow(row++, column, fields);
        }
    }
}

// Fields go into consecutive columns from column, and rows are added as needed. Pasting "1,2" at
// kY, for example, sets Y to 1 and H to 2. Fields past the use column are dropped.
void CommonPointsWindow::fillRow(int row, int column, const std::vector<std::string>& fields) {
    ensureRows(row + 1);
    for (std::size_t j = 0; j < fields.size(); ++j) {
        const int target = column + static_cast<int>(j);
        if (target > kUse) {
            break;  // the residuals of a saved table are computed anew
        }
        QTableWidgetItem* item = ui_->table->item(row, target);
        if (target == kUse) {
            // The use field is read with UseFromText, so the "是"/"否" written by saveCsv
            // round-trips.
            item->setCheckState(UseFromText(FromUtf8(fields[j])) ? Qt::Checked : Qt::Unchecked);
        } else {
            item->setText(FromUtf8(fields[j]));
        }
    }
}

void CommonPointsWindow::loadFile() {
    const QString title = windowTitle();
    const QString path = CurrentDialogs().askOpenFileName(
        this, QStringLiteral("载入公共点文件"),
        QStringLiteral("公共点 (*.csv *.txt);;电子表格 (*.xlsx *.ods "
                       "*.csv);;所有文件 (*)"));
    if (path.isEmpty()) {
        return;
    }
    // A sheet's columns by their headings (点名, X, Y, H, 纬度, 经度, 大地高),
    // its rows as the lines: a message names the sheet and row.
    QString readError;
    QString sheet;
    // Reads the chosen file into point lines, with the sheet's name and the error text for
    // messages.
    const std::optional<std::string> text =
        ReadPointsFileText(path, std::nullopt, CommonPointColumns(), &sheet, &readError, true);
    if (!text) {
        CurrentDialogs().showMessage(this, title, readError);
        return;
    }
    // Checked first, so that a bad line leaves the table as it was. Columns
    // after H84 ("使用" and the residuals of a saved table) are not points' data.
    const std::vector<CommonPointLine> lines = CommonPointLines(*text);
    if (lines.empty()) {
        CurrentDialogs().showMessage(
            this, title, QStringLiteral("文件中没有公共点（每行应为：点名,X,Y,H,B,L,H84）"));
        return;
    }
    // Between two chosen systems (or plane to plane) each side is read when
    // computing, in its system's form.
    const bool todaysColumns = todaysSides() && !localModelChosen();
    for (const CommonPointLine& line : lines) {
        if (!todaysColumns) {
            break;
        }
        const std::span<const std::string> fields(
            line.fields.data(), std::min(line.fields.size(), kCommonPointFieldCount));
        auto reading = ReadCommonPointFields(fields);
        if (const auto* reason = std::get_if<std::string>(&reading)) {
            CurrentDialogs().showMessage(
                this, title, sheet + QStringLiteral("第%1行").arg(line.line) + FromUtf8(*reason));
            return;
        }
    }
    // Reached only when every line passed, so a bad file leaves the table untouched.
    clearResults();
    ui_->table->setRowCount(0);
    int row = 0;
    for (const CommonPointLine& line : lines) {
        fillRow(row++, kName, line.fields);
    }
    // Pads a short file back up to the starting number of rows.
    ensureRows(kStartRows);
}

void CommonPointsWindow::saveCsv() {
    const QString title = windowTitle();
    // One filter: the name is used as typed (no ".gpx" is added).
    QString filter;
    const QString path = CurrentDialogs().askSaveFileNameAndFilter(
        this, QStringLiteral("保存公共点表"), QStringLiteral("CSV 文件 (*.csv)"), &filter);
    if (path.isEmpty()) {
        return;
    }
    // UTF-8 with a byte-order mark, so that spreadsheets read the Chinese.
    QString csv = QStringLiteral("\uFEFF");
    QStringList heading;
    for (int column = 0; column < kColumnCount; ++column) {
        heading << ui_->table->horizontalHeaderItem(column)->text();
    }
    // The heading has every column's label, results included, with CRLF line ends.
    csv += heading.join(u',') + QStringLiteral("\r\n");
    for (int row = 0; row < ui_->table->rowCount(); ++row) {
        if (rowIsEmpty(row)) {
            continue;
        }
        QStringList fields;
        for (int column = 0; column < kColumnCount; ++column) {
            if (column == kUse) {
                // Written as "是"/"否", which UseFromText reads back as checked and unchecked.
                fields << (ui_->table->item(row, kUse)->checkState() == Qt::Checked
                               ? QStringLiteral("是")
                               : QStringLiteral("否"));
            } else {
                fields << cellText(row, column);
            }
        }
        csv += fields.join(u',') + QStringLiteral("\r\n");
    }
    QString error;
    // Errors come back as text and are shown together with the native form of the path.
    if (!WriteFileAtomically(path, csv.toStdString(), &error)) {
        CurrentDialogs().showMessage(
            this, title,
            QStringLiteral("无法保存文件“%1”：%2").arg(QDir::toNativeSeparators(path), error));
    }
}

bool CommonPointsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->table && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        // With no current cell, the paste starts at row 0, column 0.
        const int row = std::max(ui_->table->currentRow(), 0);
        const int column = std::max(ui_->table->currentColumn(), 0);
        pasteText(QGuiApplication::clipboard()->text(), row, column);
        // Returning true consumes the key, so the table's own paste does not also run.
        return true;
    }
    if (watched == ui_->table && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Delete)) {
        // Delete empties the selected cells of the point columns.
        for (QTableWidgetItem* item : ui_->table->selectedItems()) {
            // Only point columns are emptied; the use boxes and computed results stay, and
            // emptying a cell makes dropStaleSolution clear a stale solution.
            if (item->column() <= kH84) {
                item->setText(QString());
            }
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace wayfrel
