// X11 and Wayland: the display is named by the environment (display_check.h).
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "display_check.h"

namespace wayfrel {

bool CheckDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM")) {
        return true;
    }
    std::fprintf(stderr,
                 "wayfrel：找不到显示器（DISPLAY 和 WAYLAND_DISPLAY 均未设置）；"
                 "不用窗口转换请用 `wayfrel convert`\n");
    return false;
}

// When the toolkit cannot connect (no X server behind DISPLAY, a dead
// Wayland socket) it would abort with English lines.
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

}  // namespace wayfrel
