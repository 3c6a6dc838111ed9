// Renders the main window as it opens and writes it to a PNG file, and with
// a second name its menus side by side:
//   wayfrel_screenshot OUTPUT.png [MENUS.png]
#include <QApplication>
#include <QFontDatabase>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "ui/common/screenshot_grab.h"
#include "ui/main/main_window.h"

namespace {

QPixmap MenusSideBySide(const wayfrel::MainWindow& form) {
    std::vector<QPixmap> shots;
    int width = 0;
    int height = 0;
    for (const char* name : {"menuFile", "menuTools", "menuMeridian", "menuHelp"}) {
        auto* menu = form.findChild<QMenu*>(QString::fromLatin1(name));
        if (menu == nullptr) {
            continue;
        }
        menu->ensurePolished();
        menu->adjustSize();
        shots.push_back(menu->grab());
        width += shots.back().width() + 8;
        height = std::max(height, shots.back().height());
    }
    QPixmap all(std::max(width, 1), std::max(height, 1));
    all.fill(Qt::white);
    QPainter painter(&all);
    int x = 0;
    for (const QPixmap& shot : shots) {
        painter.drawPixmap(x, 0, shot);
        x += shot.width() + 8;
    }
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [MENUS.png]\n", argv[0]);
        return 2;
    }
    // The window as on a first start, whatever this user's settings remember.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wayfrel"));
    wayfrel::MainWindow form;
    form.show();
    QApplication::processEvents();
    const QPixmap shot = wayfrel::GrabForScreenshot(form);
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 3 && !MenusSideBySide(form).save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
