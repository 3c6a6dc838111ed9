#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "window_program.h"
#include "ui/main/main_window.h"
#include "window_wiring.h"

namespace wayfrel {
namespace {

bool HasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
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

    MainWindow form;
    WireWindows(form);
    form.show();
    return app.exec();
}

}  // namespace wayfrel
