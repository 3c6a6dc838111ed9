#include "help_host.h"

#include <QPointer>

#include "ui/help/help_window.h"

namespace wayfrel {
namespace {

QPointer<HelpWindow>& Current() {
    static QPointer<HelpWindow> window;
    return window;
}

}  // namespace

void HelpHost::Show() {
    QPointer<HelpWindow>& window = Current();
    // A help window is only ever hidden by its close box, right before it
    // is destroyed: then a new one is made.
    if (!window || !window->isVisible()) {
        window = new HelpWindow();
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

HelpWindow* HelpHost::Window() {
    return Current();
}

}  // namespace wayfrel
