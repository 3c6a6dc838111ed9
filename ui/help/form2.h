#pragma once

#include <QWidget>

class QLabel;

namespace wayfrel {

// The help window of the calculator ("Help"): one word-wrapped label with the
// help text, fixed size.
class Form2 : public QWidget {
    Q_OBJECT

  public:
    explicit Form2(QWidget* parent = nullptr);

  private:
    void Form_Load();

    QLabel* Label1;
};

}  // namespace wayfrel
