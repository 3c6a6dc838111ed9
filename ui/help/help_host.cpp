#include "help_host.h"

#include <QPointer>

#include "ui/help/form2.h"

namespace wayfrel {
namespace {

QPointer<Form2>& Current() {
    static QPointer<Form2> window;
    return window;
}

}  // namespace

void HelpHost::Show() {
    QPointer<Form2>& window = Current();
    // A help window is only ever hidden by its close box, right before it
    // is destroyed: then a new one is made.
    if (!window || !window->isVisible()) {
        window = new Form2();
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

Form2* HelpHost::Window() {
    return Current();
}

}  // namespace wayfrel
