#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <memory>

#include "calculator/calculator_core.h"
#include "geodesy/shift_model.h"
#include "io/field_store.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class CalculatorWindow;
}

namespace wayfrel {

// The shift-parameter calculator window ("DxDyDz计算"): eleven input fields,
// the datum choice, the three results and the buttons. Its fields are filled
// from the remembered-fields store when it is created and stored again when
// "关  闭" hides it or the close box destroys it.
class CalculatorWindow : public QWidget {
    Q_OBJECT

  public:
    explicit CalculatorWindow(QWidget* parent = nullptr);
    ~CalculatorWindow() override;

    // The texts of Text1 … Text11.
    FieldTexts inputTexts() const;

    // Stores the eleven input fields in the remembered-fields file.
    void storeFields() const;

    // True once the close box closed the window; it is destroyed right after.
    bool isClosed() const { return closed_; }

    // Replaces the solver "计  算" calls, so that a test can watch the call.
    void setSolverForTest(calculator::ShiftSolver solver) { solver_ = std::move(solver); }

  signals:
    // "应  用": the result fields' DX, DY, DZ for the chosen datum ("54", "80"
    // or "2000"), rotations and scale 0, for the main window's boxes.
    void applyRequested(const QString& datumCode, const wayfrel::SevenParameters& parameters);

  public slots:
    void applyResults();  // 应  用
    void calculate();     // 计  算
    void showHelp();      // 帮  助
    void closeWindow();   // 关  闭

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void restoreFields();

    // calculator_window.ui's controls by role (the layout keeps the names it
    // was drawn with; tests find controls by them):
    //   Text1 … Text11   inputs_, the calculator's fields in their order
    //   Text12 … Text14  results_, DX DY DZ
    //   Option1 bj54Option   Option2 xa80Option   Option3 cgcs2000Option
    //   Command1 calculateButton   Command2 helpButton   Command3 closeButton
    //   ApplyButton applyButton
    QRadioButton* bj54Option() const;
    QRadioButton* xa80Option() const;
    QPushButton* calculateButton() const;
    QPushButton* helpButton() const;
    QPushButton* closeButton() const;
    QPushButton* applyButton() const;

    std::unique_ptr<Ui::CalculatorWindow> ui_;
    std::array<QLineEdit*, calculator::kFieldCount> inputs_{};
    std::array<QLineEdit*, 3> results_{};
    QPixmap background_;
    calculator::ShiftSolver solver_;
    bool closed_ = false;
};

}  // namespace wayfrel
