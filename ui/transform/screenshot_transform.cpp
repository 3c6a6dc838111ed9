// Renders "坐标转换" after a zone change of three points, and the system
// editor refusing a projection height:
// wayfrel_transform_screenshot <window.png> <editor.png>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

#include "io/qt_translations.h"
#include "ui/common/screenshot_grab.h"
#include "ui/transform/system_editor.h"
#include "ui/transform/transform_window.h"

int main(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    // The dialog's own buttons (确定, 取消) as the program shows them.
    wayfrel::InstallQtChineseTranslations();
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s window.png editor.png\n", argv[0]);
        return 2;
    }
    wayfrel::TransformWindow window;
    window.sourceBox()->setCurrentText("bj54:zone3=38");
    window.targetBox()->setCurrentText("bj54:zone6=20");
    window.pointsEdit()->setPlainText(
        "点名,X,Y,H\nP1,3500000,38450000,50\nP2,3512000,38461500,48\nP3,3498000,38472500,52\n");
    window.runTransform();
    window.show();
    QApplication::processEvents();
    if (!wayfrel::GrabForScreenshot(window).save(QString::fromLocal8Bit(argv[1]))) {
        return 1;
    }

    wayfrel::SystemEditor editor;
    editor.findChild<QLineEdit*>("nameEdit")->setText("城建坐标");
    editor.findChild<QLineEdit*>("fnEdit")->setText("-3000000");
    editor.findChild<QLineEdit*>("h0Edit")->setText("9500");
    editor.acceptFields();
    editor.show();
    QApplication::processEvents();
    window.hide();
    return wayfrel::GrabForScreenshot(editor).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
