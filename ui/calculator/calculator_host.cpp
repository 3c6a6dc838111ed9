/*
 * Keeps one calculator window per program run in a function-local QPointer. A window that is being
 * closed counts as absent, so every caller sees either a live window or nothing.
 */
#include "calculator_host.h"

#include <QPointer>

#include "ui/calculator/calculator_window.h"

namespace wayfrel {
namespace {

// QPointer turns null by itself once the window is deleted, which happens after its close box is
// used.
QPointer<CalculatorWindow>& Current() {
    static QPointer<CalculatorWindow> window;
    return window;
}

}  // namespace

void CalculatorHost::Show() {
    QPointer<CalculatorWindow>& window = Current();
    // After the close box, the window may still exist until it is deleted; a new one is made
    // instead of reusing it.
    if (!window || window->isClosed()) {
        window = new CalculatorWindow();
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void CalculatorHost::StoreIfOpen() {
    if (CalculatorWindow* window = Current(); window && !window->isClosed()) {
        window->storeFields();
    }
}

CalculatorWindow* CalculatorHost::Window() {
    CalculatorWindow* window = Current();
    return window && !window->isClosed() ? window : nullptr;
}

bool CalculatorHost::IsVisible() {
    return Window() && Window()->isVisible();
}

}  // namespace wayfrel
