#include "keyboard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace wayfrel {

void PressButtonsOnEnter(QWidget& window) {
    // An auto-default button takes Return and Enter when it has the focus;
    // outside dialogs Qt leaves that off.
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        button->setAutoDefault(true);
    }
}

void CloseOnEscape(QWidget& window, QPushButton* button) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    shortcut->setContext(Qt::WindowShortcut);
    if (button != nullptr) {
        QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    } else {
        QObject::connect(shortcut, &QShortcut::activated, &window, &QWidget::close);
    }
}

void PressOnReturn(QLineEdit& field, QPushButton& button) {
    QObject::connect(&field, &QLineEdit::returnPressed, &button, &QPushButton::click);
}

void MarkFocusClearly(QRadioButton& option) {
    option.setStyleSheet(
        QStringLiteral("QRadioButton { border: 1px solid transparent; }"
                       "QRadioButton:focus { border: 1px solid black; }"));
}

}  // namespace wayfrel
