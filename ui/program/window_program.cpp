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

// While the toolkit connects to the display its messages are held back: when
// it cannot (no X server behind DISPLAY, a dead Wayland socket) it would abort
// with English lines; one Chinese line naming the display is said instead.
void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) {
        return;
    }
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* name = "WAYLAND_DISPLAY";
    if (display == nullptr || *display == '\0') {
        display = std::getenv("DISPLAY");
        name = "DISPLAY";
    }
    std::fprintf(stderr,
                 "wayfrel：无法连接显示器“%s”（%s），窗口无法打开；"
                 "请检查显示器或远程桌面是否在运行，不用窗口转换请用 `wayfrel convert`\n",
                 display != nullptr ? display : "", name);
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

int RunWindow(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "wayfrel：找不到显示器（DISPLAY 和 WAYLAND_DISPLAY 均未设置）；"
                     "不用窗口转换请用 `wayfrel convert`\n");
        return 1;
    }
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    // QApplication took the toolkit's options out; what is left is one file to
    // open (the desktop's double-click), or an unknown option.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 2 || (arguments.size() == 2 && arguments[1].startsWith('-'))) {
        std::fprintf(stderr, "wayfrel：未知的选项“%s”（见 wayfrel --help）\n", argv[1]);
        return 2;
    }
    InstallQtChineseTranslations();
    QApplication::setApplicationName(QStringLiteral("Wayfrel"));
    QApplication::setApplicationVersion(QStringLiteral(WAYFREL_VERSION));

    MainWindow form;
    WireWindows(form);
    form.show();
    if (arguments.size() == 2) {
        form.openNamedFile(arguments[1]);
    }
    return app.exec();
}

}  // namespace wayfrel
