/*
 * Starts the windowed program: with no display it prints a hint and returns 1; otherwise it builds
 * the Qt application, wires and shows the main form and returns the event loop's status.
 */
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "commands.h"
#include "ui/main/form1.h"
#include "window_wiring.h"

namespace wayfrel {
namespace {

bool HasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    // A variable counts only when it is set and not empty; QT_QPA_PLATFORM counts as well, since
    // it picks the Qt platform itself.
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace

int RunWindow(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "wayfrel: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "use `wayfrel convert` to convert without a window\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wayfrel"));
    QApplication::setApplicationVersion(QStringLiteral(WAYFREL_VERSION));

    Form1 form;
    WireWindows(form);
    form.show();
    return app.exec();
}

}  // namespace wayfrel
