// Renders the window "多点求转换参数" after a seven-parameter computation in
// which one point (G4, its X typed 20 m too large) is flagged:
// wayfrel_common_points_screenshot <file.png> [<main.png>]; with a second
// file, also the main window after "应用到主窗口" of that solution.
#include <QApplication>
#include <QRadioButton>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "ui/common_points/sample_common_points.h"
#include "ui/common_points/common_points_window.h"
#include "ui/main/main_window.h"

int main(int argc, char** argv) {
    // A fresh configuration folder: the main window shows its first texts and
    // stores nothing of the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("common_points.png");
    wayfrel::CommonPointsWindow window;
    std::string text = "点名\tX\tY\tH\tB\tL\tH84\n";
    for (const std::string& line : wayfrel::samples::SampleCommonPointLines(
             7, wayfrel::samples::kSampleSeven, /*moved=*/3)) {
        text += line + "\n";
    }
    window.pasteText(QString::fromStdString(text), 0, 0);
    window.findChild<QRadioButton*>(QStringLiteral("model7"))->setChecked(true);
    window.compute();
    window.show();
    QApplication::processEvents();
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(path));
        return 1;
    }
    if (argc > 2) {
        wayfrel::MainWindow main;
        QObject::connect(&window, &wayfrel::CommonPointsWindow::applyRequested, &main,
                         &wayfrel::MainWindow::applyShift);
        window.applyToMain();
        main.show();
        QApplication::processEvents();
        if (!main.grab().save(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "screenshot: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
