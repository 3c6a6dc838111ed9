#pragma once

#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace wayfrel {

// The picture of `window` for the screenshot tools: the window alone, or, with
// WAYFREL_GRAB_SCREEN set (a virtual display with a window manager), the whole
// screen once the window manager has framed and placed the window, so that
// the picture shows where the window lands on a small screen.
inline QPixmap GrabForScreenshot(QWidget& window) {
    if (qEnvironmentVariableIsEmpty("WAYFREL_GRAB_SCREEN")) {
        return window.grab();
    }
    window.raise();
    window.activateWindow();
    QEventLoop wait;
    QTimer::singleShot(700, &wait, &QEventLoop::quit);
    wait.exec();
    return window.screen()->grabWindow(0);
}

}  // namespace wayfrel
