// Renders the main window as it opens and writes it to a PNG file:
//   wayfrel_screenshot OUTPUT.png
#include <QApplication>
#include <QFontDatabase>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

#include "ui/main/main_window.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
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
    const QPixmap shot = form.grab();
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
