#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geodesy/common_point_solution.h"
#include "geodesy/coordinate_system.h"
#include "geodesy/datum_table.h"
#include "geodesy/transformation.h"
#include "geodesy/transformation_solution.h"

class QTableWidgetItem;

namespace Ui {
class CommonPointsWindow;
}

namespace wayfrel {

class SystemChoice;

// The window "多点求转换参数": a table of common points (typed, pasted from a
// spreadsheet with Ctrl+V, or loaded from a CSV/TXT file; Delete empties the
// selected cells), the datum, Lo and
// the model; "计  算" solves the shift from the points whose "使用" box is
// checked and fills every row's residuals, marking a probable blunder's row
// (colour and tooltip); the result can be copied as text, the table saved as
// CSV, and the parameters sent to the main window.
//
// The two sides of a common point can be any two systems: 源坐标系 (first
// entry: the datum option and Lo above, a point's zone number choosing its
// meridian) and 目标坐标系 (first entry: WGS-84 B, L, H84), each a spelled,
// saved or newly edited system; the input columns follow each side's form
// (源X, 源Y, 源H or 源B, 源L, 源H; 目标…). Models 3 and 7 solve the shift
// between their earth-centred coordinates (run/system_shift_solve, what
// `solve --points --from --to` computes); "保存为转换" keeps it under the name
// typed as a saved transformation (as `solve --save`).
class CommonPointsWindow final : public QWidget {
    Q_OBJECT
  public:
    // The table's columns.
    enum Column {
        kName,
        kX,
        kY,
        kH,
        kB,
        kL,
        kH84,
        kUse,
        kNorth,
        kEast,
        kUp,
        kHorizontal,
        kLeftOut,
        kColumnCount
    };

    explicit CommonPointsWindow(QWidget* parent = nullptr);
    ~CommonPointsWindow() override;

    // The datum code chosen: "54", "80" or "2000".
    Datum datum() const;

    // The whole result as text (what "复制结果" copies); empty before a
    // computation.
    QString resultText() const;

    // Puts `text` (rows of fields as from a spreadsheet or a file) into the
    // table from row `row`, column `column` on, adding rows as needed. A
    // heading line first is skipped when the text starts at the name column.
    void pasteText(const QString& text, int row, int column);

  signals:
    // "应用到主窗口": the last solution for `datumCode`; rotations and scale
    // are 0 for the three-parameter model.
    void applyRequested(const wayfrel::Shift& shift);
    // "应用到主窗口" after solving a chosen system against WGS-84: that system
    // with the solved shift to WGS-84, to be chosen in the main window.
    void systemApplyRequested(const wayfrel::CoordinateSystem& system);
    // "应用到主窗口" after solving any other transformation (a shift between
    // two systems, four parameters, a height fit): to be put in force in the
    // main window.
    void transformationApplyRequested(const wayfrel::Transformation& transformation);

  public slots:
    void compute();      // 计  算
    void copyResult();   // 复制结果
    void loadFile();     // 载入文件…
    void saveCsv();      // 保存CSV…
    void applyToMain();  // 应用到主窗口
    // 保存为转换: the last two-system solution as a saved transformation named
    // by the 转换名称 box; the outcome in the result box.
    void saveTransformation();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // 计  算 without the note of what it was solved from.
    void solve();
    // Every input a solution is made from (Lo, σ, datum, the point cells and
    // 使用), to tell an edit from the results' own cells.
    QStringList inputSnapshot() const;
    // The solution cleared when an input differs from what it was solved from.
    void dropStaleSolution();
    void ensureRows(int count);
    // Puts `fields` into row `row` from `column` on ("使用" from a 是/否 text).
    void fillRow(int row, int column, const std::vector<std::string>& fields);
    QString cellText(int row, int column) const;
    bool rowIsEmpty(int row) const;
    // The row's seven cells (name to H84) as typed.
    std::vector<std::string> rowFields(int row) const;
    void clearResults();
    void markRow(int row, const QString& why);
    // The four-parameter model between today's sides (common_points_local_model.cpp):
    // plane to plane as typed, the seven input columns X, Y, h and x, y, H; the
    // 高 column holds the height-fit residual; 应用 saves the model as the text
    // `solve --model 4` prints. Between two chosen systems 4, 3+4 and 7+4 are
    // solved as a transformation instead (common_points_systems.cpp).
    bool localModelChosen() const;
    void showModelColumns();
    void computeLocalModel(const BlunderTestOptions& test);
    void saveLocalModel();
    // The two systems (common_points_systems.cpp): whether the sides are
    // today's (the datum option and Lo against WGS-84); the systems chosen,
    // the first source entry made from the datum option and Lo.
    void setUpSystems();
    bool todaysSides() const;
    std::optional<Transformation> chosenSystems();
    void showSystemColumns();
    void computeBetweenSystems(const BlunderTestOptions& test);
    // The residuals of `solution` in `rows` (one per point solved), the
    // blunders marked, the parameters, RMS and tests in the box.
    void showSolution(const CommonPointSolution& solution, const std::vector<int>& rows);
    void showTransformationSolution(const TransformationSolution& solution,
                                    const std::vector<int>& rows);
    TransformationModel chosenModel() const;
    std::optional<HeightFitKind> chosenHeightFit() const;
    // The height model under the height fit: EGM96 (the choice's items
    // 4–7) or the grid file chosen (8–11); none otherwise.
    GeoidModel chosenGeoid() const;
    // Items 8–11 picked: asks for the grid file and checks it; cancelled
    // before any file was chosen, the same fit without a model.
    void chooseGeoidFile(int index);

    std::unique_ptr<Ui::CommonPointsWindow> ui_;
    std::optional<CommonPointSolution> solution_;
    Datum solvedDatum_ = Datum::kBeijing1954;
    QString report_;
    QString localModelText_;
    SystemChoice* sourceChoice_ = nullptr;
    SystemChoice* targetChoice_ = nullptr;
    // The systems of the last solution (with its shift as `direct`).
    std::optional<Transformation> solvedSystems_;
    QStringList solvedInputs_;  // inputSnapshot() of the solution shown
    bool solving_ = false;
    QString geoidFile_;  // the grid file of items 8–11, once chosen
};

}  // namespace wayfrel
