#pragma once

#include <QWidget>

class QLabel;

namespace wayfrel {

// The help window of the calculator ("Help"): one word-wrapped label with the
// help text, fixed size.
class HelpWindow : public QWidget {
    Q_OBJECT

  public:
    explicit HelpWindow(QWidget* parent = nullptr);

  private:
    void showFittedText();

    QLabel* helpLabel_;  // object name Label1
};

}  // namespace wayfrel
