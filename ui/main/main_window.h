#pragma once

#include <QWidget>
#include <memory>
#include <string>

class QPlainTextEdit;

namespace Ui {
class MainWindow;
}

namespace wayfrel {

class MainMenu;

// The main window: the point list, the five conversion parameters, the choice
// of coordinate system, the output box and the four buttons. It computes
// nothing itself; the buttons hand over to the Generate-GPX run, to saving, to
// the calculator (through calculatorRequested) and to the program's end
// (through endRequested). Controls keep their object names (Text1, Command1…).
class MainWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

  signals:
    // "计算程序": the calculator window is to be shown.
    void calculatorRequested();
    // "结    束": the program is to end at once.
    void endRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void centreOnScreen();
    void Command1_Click();
    void Command2_Click();
    bool dropListFile(QEvent* event);

    std::unique_ptr<Ui::MainWindow> ui;
    MainMenu* menu_ = nullptr;
    bool placed_ = false;
};

// The text of a plain-text box with its line breaks as CR LF, exactly as the
// box holds it otherwise (no-break spaces and all), in UTF-8.
std::string BoxTextCrLf(const QPlainTextEdit& box);

}  // namespace wayfrel
