/*
 * Each function attaches one keyboard behaviour to widgets it is given, using Qt's auto-default
 * buttons, a window-wide shortcut, a line edit's returnPressed signal or an event filter. The link
 * filter is parented to its label, so it is deleted with the label. Both style-sheet functions
 * draw a one-pixel border whether or not the widget has the focus, so a change of focus changes no
 * widget's size.
 */
#include "keyboard.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace wayfrel {
namespace {

// Turns a plain Return, Enter or Space on its label into the label's linkActivated signal with the
// stored link. Every other event goes on to the label unchanged.
class LinkKeys final : public QObject {
  public:
    LinkKeys(QLabel& label, const QString& link) : QObject(&label), label_(label), link_(link) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &label_ || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift, Ctrl, Alt or any other modifier except the keypad flag leaves the key to the
        // label, so only a plain key or a keypad key follows the link.
        if (key->modifiers() & ~Qt::KeypadModifier) {
            return false;
        }
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                // Returning true consumes the key press, so the label does not handle it a second
                // time.
                emit label_.linkActivated(link_);
                return true;
            default:
                return false;
        }
    }

  private:
    QLabel& label_;
    QString link_;
};

}  // namespace

void PressButtonsOnEnter(QWidget& window) {
    // An auto-default button takes Return and Enter when it has the focus;
    // outside dialogs Qt leaves that off.
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        button->setAutoDefault(true);
    }
}

void CloseOnEscape(QWidget& window, QPushButton* button) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    // With a window shortcut, Escape fires while the focus is anywhere inside this window and not
    // while it is in another window.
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

void FollowLinkOnReturn(QLabel& label, const QString& link) {
    label.installEventFilter(new LinkKeys(label, link));
    label.setStyleSheet(
        QStringLiteral("QLabel { border: 1px solid transparent; }"
                       "QLabel:focus { border: 1px dotted black; }"));
}

void MarkFocusClearly(QRadioButton& option) {
    option.setStyleSheet(
        QStringLiteral("QRadioButton { border: 1px solid transparent; }"
                       "QRadioButton:focus { border: 1px solid black; }"));
}

}  // namespace wayfrel
