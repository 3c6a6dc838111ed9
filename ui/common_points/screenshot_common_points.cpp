// Renders the window "多点求转换参数" after a seven-parameter computation in
// which one point (G4, its X typed 20 m too large) is flagged:
// wayfrel_common_points_screenshot <file.png> [<main.png>]; with a second
// file, also the main window after "应用到主窗口" of that solution.
// wayfrel_common_points_screenshot --four <file.png>: the four parameters and
// a height plane from five site control points instead;
// wayfrel_common_points_screenshot --systems <file.png> [<main.png>]: the same
// site as a calibration from GPS (wgs84) to CGCS2000's zone 38 and the local
// grid, and with a second file the main window with it in force.
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "ui/common/screenshot_grab.h"
#include "ui/common_points/common_points_window.h"
#include "ui/common_points/sample_common_points.h"
#include "ui/main/main_window.h"

int main(int argc, char** argv) {
    // A fresh configuration folder: the main window shows its first texts and
    // stores nothing of the user's.
    QTemporaryDir config;
    // The variable must be set before QApplication is built so that settings paths resolve inside
    // the temporary folder, and `config` lives until main returns, when the folder and anything
    // written to it are removed.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    // The calibration mode needs both the flag and at least the output file, so "--systems" alone
    // falls through to the default mode and is taken as a file name there.
    if (argc > 2 && std::string(argv[1]) == "--systems") {
        wayfrel::CommonPointsWindow window;
        // Each combo box is found by object name and set to the item whose text matches, so the
        // source and target systems are chosen before any points arrive.
        for (auto [box, entry] :
             {std::pair{"sourceSystem", "wgs84"}, std::pair{"targetSystem", "cgcs2000:zone3=38"}}) {
            auto* combo = window.findChild<QComboBox*>(QString::fromLatin1(box));
            combo->setCurrentIndex(combo->findText(QString::fromLatin1(entry)));
        }
        window.findChild<QRadioButton*>(QStringLiteral("model4"))->setChecked(true);
        // Selects the third entry of the height-fit choices; the same index is used in the
        // four-parameter mode.
        window.findChild<QComboBox*>(QStringLiteral("heightFitCombo"))->setCurrentIndex(2);
        // Each line gives a name, three GPS values and three local grid values, comma-separated
        // with no heading line, pasted from the first row and column.
        window.pasteText(
            QString::fromUtf8("K1,31.5873241,114.0921855,45.210,2343.012,48671.580,33.281\n"
                              "K2,31.6121087,114.1289912,52.880,5093.114,52163.063,41.001\n"
                              "K3,31.5711304,114.1427130,38.640,550.359,53468.975,26.891\n"
                              "K4,31.6225520,114.0775034,61.020,6248.731,47277.042,48.971\n"
                              "K5,31.5980101,114.1123356,47.500,3528.808,50583.481,35.605\n"),
            0, 0);
        // Computing before show() and processing events afterwards lets the results and layout be
        // painted before the window is grabbed.
        window.compute();
        window.show();
        QApplication::processEvents();
        // A failed save ends the run with status 1 and a message on stderr, and no main-window
        // picture is attempted.
        if (!wayfrel::GrabForScreenshot(window).save(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "screenshot: cannot write %s\n", argv[2]);
            return 1;
        }
        if (argc > 3) {
            wayfrel::MainWindow main;
            // The connection has to exist before applyToMain() emits the signal, or the main
            // window would never receive the transformation.
            QObject::connect(&window, &wayfrel::CommonPointsWindow::transformationApplyRequested,
                             &main, &wayfrel::MainWindow::applyTransformation);
            window.applyToMain();
            // Two site points typed into the main window's input box and run with its button show
            // the applied calibration acting on local coordinates.
            main.findChild<QPlainTextEdit*>(QStringLiteral("Text1"))
                ->setPlainText(
                    QStringLiteral("K1,2343.012,48671.580,33.281\nK2,5093.114,52163.063,41.001"));
            main.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            // Only the main window stays on screen while it is grabbed.
            window.hide();
            main.show();
            QApplication::processEvents();
            if (!wayfrel::GrabForScreenshot(main).save(QString::fromLocal8Bit(argv[3]))) {
                std::fprintf(stderr, "screenshot: cannot write %s\n", argv[3]);
                return 1;
            }
        }
        return 0;
    }
    // The four-parameter mode writes just one picture; any further argument is ignored.
    if (argc > 2 && std::string(argv[1]) == "--four") {
        wayfrel::CommonPointsWindow window;
        window.findChild<QRadioButton*>(QStringLiteral("model4"))->setChecked(true);
        window.findChild<QComboBox*>(QStringLiteral("heightFitCombo"))->setCurrentIndex(2);
        // Here the paste starts with a heading row, and each row pairs a plane X, Y, h with local
        // x, y, H.
        window.pasteText(
            QString::fromUtf8("点名,X,Y,h,x,y,H\n"
                              "K1,3381200.000,502300.000,45.210,2533.713,47079.813,57.106\n"
                              "K2,3383950.000,505800.000,52.880,5282.164,50581.160,64.816\n"
                              "K3,3379400.000,507100.000,38.640,731.461,51879.094,50.658\n"
                              "K4,3385100.000,500900.000,61.020,6434.447,45681.577,72.839\n"
                              "K5,3382300.000,504200.000,47.500,3632.863,48980.363,59.422\n"),
            0, 0);
        window.compute();
        window.show();
        QApplication::processEvents();
        // This mode grabs through QWidget::grab() rather than GrabForScreenshot.
        if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "screenshot: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    // With no arguments the picture goes to common_points.png in the current folder.
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("common_points.png");
    wayfrel::CommonPointsWindow window;
    // The tab-separated heading row is followed by one generated line per sample point.
    std::string text = "点名\tX\tY\tH\tB\tL\tH84\n";
    // Seven sample points are generated, with the `moved` argument giving the index of the point
    // whose coordinate is displaced so that the computation flags it.
    for (const std::string& line :
         wayfrel::samples::SampleCommonPointLines(7, wayfrel::samples::kSampleSeven, /*moved=*/3)) {
        text += line + "\n";
    }
    window.pasteText(QString::fromStdString(text), 0, 0);
    // The model is chosen after the paste and before compute(), so the seven-parameter solution is
    // the one shown.
    window.findChild<QRadioButton*>(QStringLiteral("model7"))->setChecked(true);
    window.compute();
    window.show();
    QApplication::processEvents();
    if (!wayfrel::GrabForScreenshot(window).save(path)) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(path));
        return 1;
    }
    if (argc > 2) {
        wayfrel::MainWindow main;
        // In this mode the window's applyRequested signal drives the main window's applyShift, not
        // the transformation slot used by --systems.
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
