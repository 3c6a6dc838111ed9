#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "io/qt_translations.h"
#include "ui/main/main_window.h"
#include "window_program.h"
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
                     "wayfrel：找不到显示器（DISPLAY 和 WAYLAND_DISPLAY 均未设置）；"
                     "不用窗口转换请用 `wayfrel convert`\n");
        return 1;
    }
    QApplication app(argc, argv);
    // QApplication took the toolkit's options out; anything left is unknown.
    if (argc > 1) {
        std::fprintf(stderr, "wayfrel：未知的选项“%s”（见 wayfrel --help）\n", argv[1]);
        return 2;
    }
    InstallQtChineseTranslations();
    QApplication::setApplicationName(QStringLiteral("Wayfrel"));
    QApplication::setApplicationVersion(QStringLiteral(WAYFREL_VERSION));

    MainWindow form;
    WireWindows(form);
    form.show();
    return app.exec();
}

}  // namespace wayfrel
