#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geodesy/common_point_solution.h"
#include "geodesy/datum_table.h"

class QTableWidgetItem;

namespace Ui {
class CommonPointsWindow;
}

namespace wayfrel {

// The window "多点求转换参数": a table of common points (typed, pasted from a
// spreadsheet with Ctrl+V, or loaded from a CSV/TXT file; Delete empties the
// selected cells), the datum, Lo and
// the model; "计  算" solves the shift from the points whose "使用" box is
// checked and fills every row's residuals, marking a probable blunder's row
// (colour and tooltip); the result can be copied as text, the table saved as
// CSV, and the parameters sent to the main window.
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

  public slots:
    void compute();      // 计  算
    void copyResult();   // 复制结果
    void loadFile();     // 载入文件…
    void saveCsv();      // 保存CSV…
    void applyToMain();  // 应用到主窗口

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ensureRows(int count);
    // Puts `fields` into row `row` from `column` on ("使用" from a 是/否 text).
    void fillRow(int row, int column, const std::vector<std::string>& fields);
    QString cellText(int row, int column) const;
    bool rowIsEmpty(int row) const;
    void clearResults();
    void markRow(int row, const QString& why);
    // The four-parameter model (common_points_local_model.cpp): the seven input
    // columns are then X, Y, h and x, y, H; the 高 column holds the height-fit
    // residual; 应用 saves the model as the text `solve --model 4` prints.
    bool localModelChosen() const;
    void showModelColumns();
    void computeLocalModel();
    void saveLocalModel();

    std::unique_ptr<Ui::CommonPointsWindow> ui_;
    std::optional<CommonPointSolution> solution_;
    Datum solvedDatum_ = Datum::kBeijing1954;
    QString report_;
    QString localModelText_;
};

}  // namespace wayfrel
