#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <memory>

#include "calculator/calculator_core.h"
#include "io/field_store.h"

class QLineEdit;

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

  public slots:
    void Command1_Click();  // 计  算
    void Command2_Click();  // 帮  助
    void Command3_Click();  // 关  闭

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void Form_Load();
    void Form_Unload();

    std::unique_ptr<Ui::CalculatorWindow> ui_;
    std::array<QLineEdit*, calculator::kFieldCount> inputs_{};
    std::array<QLineEdit*, 3> results_{};
    QPixmap background_;
    calculator::ShiftSolver solver_;
    bool closed_ = false;
};

}  // namespace wayfrel
