/*
 * Keeps one CommonPointsWindow in a function-local static QPointer, which turns null by itself
 * once that window object is destroyed, so the next Show creates a fresh one.
 */
#include "common_points_host.h"

#include <QPointer>

#include "ui/common_points/common_points_window.h"

namespace wayfrel {
namespace {

QPointer<CommonPointsWindow>& Current() {
    static QPointer<CommonPointsWindow> window;
    return window;
}

}  // namespace

CommonPointsWindow* CommonPointsHost::Show() {
    QPointer<CommonPointsWindow>& window = Current();
    if (!window) {
        window = new CommonPointsWindow();
    }
    // Clears only the minimized bit, so a maximized or full-screen window comes back the same way.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

CommonPointsWindow* CommonPointsHost::Window() {
    return Current();
}

}  // namespace wayfrel
