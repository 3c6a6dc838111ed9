#include "help_host.h"

#include <QPointer>
#include <QShortcut>

#include "ui/help/help_window.h"

namespace wayfrel {
namespace {

QPointer<HelpWindow>& Current() {
    static QPointer<HelpWindow> window;
    return window;
}

}  // namespace

void HelpHost::Show(help::Section section) {
    QPointer<HelpWindow>& window = Current();
    // A help window is only ever hidden by its close box, right before it
    // is destroyed: then a new one is made.
    if (!window || !window->isVisible()) {
        window = new HelpWindow();
    }
    window->showSection(section);
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

HelpWindow* HelpHost::Window() {
    return Current();
}

void OpenHelpOnF1(QWidget& window, help::Section section) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window, [section] { HelpHost::Show(section); });
}

}  // namespace wayfrel
