// Renders the main window as it opens and writes it to a PNG file, and with
// a second name its menus side by side:
//   wayfrel_screenshot OUTPUT.png [MENUS.png]
// or with a saved city system chosen and the sample list converted:
//   wayfrel_screenshot --system OUTPUT.png
#include <QApplication>
#include <QFontDatabase>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <QComboBox>
#include <QPushButton>

#include "io/saved_store.h"
#include "text/system_spelling.h"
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
    const bool system = argc == 3 && std::string(argv[1]) == "--system";
    if (system) {
        --argc;
        ++argv;
    }
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [MENUS.png]\n", argv[0]);
        return 2;
    }
    // The window as on a first start, whatever this user's settings remember.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wayfrel"));
    if (system) {
        wayfrel::SaveSystem(
            {"城建坐标", wayfrel::ParseSystemSpelling("bj54:lo=111,k0=0.9999,h0=600")});
    }
    wayfrel::MainWindow form;
    if (system) {
        auto* choice = form.findChild<QComboBox*>(QStringLiteral("systemCombo"));
        choice->setCurrentIndex(choice->findText(QStringLiteral("城建坐标")));
        form.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    }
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
