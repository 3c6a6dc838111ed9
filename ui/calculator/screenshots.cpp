// Renders the calculator (after computing the example point) and the help
// window into PNG files: screenshots <folder>.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

#include "ui/calculator/calculator_host.h"
#include "ui/calculator/calculator_window.h"
#include "ui/common/screenshot_grab.h"
#include "ui/help/help_host.h"
#include "ui/help/help_window.h"

int main(int argc, char** argv) {
    // A fresh configuration folder: the pictures show the design defaults,
    // not whatever the user stored.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    wayfrel::CalculatorHost::Show();
    wayfrel::CalculatorWindow* calculator = wayfrel::CalculatorHost::Window();
    const char* example[] = {"3500532", "437330", "2600",   "31",   "37", "30.774",
                             "110",     "20",     "20.552", "2580", "111"};
    for (int i = 0; i < 11; ++i) {
        calculator->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(i + 1))
            ->setText(QString::fromLatin1(example[i]));
    }
    calculator->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QApplication::processEvents();
    bool ok = wayfrel::GrabForScreenshot(*calculator).save(folder + QStringLiteral("/calculator.png"));
    // The help as it opens from the calculator, then each of its sections.
    wayfrel::HelpHost::Show();
    QApplication::processEvents();
    ok = wayfrel::GrabForScreenshot(*wayfrel::HelpHost::Window())
             .save(folder + QStringLiteral("/help.png")) &&
         ok;
    int n = 0;
    for (const wayfrel::help::SectionText& section : wayfrel::help::Sections()) {
        ++n;
        if (section.section == wayfrel::help::Section::kCalculator) {
            continue;  // help.png
        }
        wayfrel::HelpHost::Show(section.section);
        QApplication::processEvents();
        ok = wayfrel::HelpHost::Window()->grab().save(folder + QStringLiteral("/help-%1.png").arg(n)) &&
             ok;
    }
    if (!ok) {
        std::fprintf(stderr, "screenshots: cannot write into %s\n", argv[1]);
        return 1;
    }
    delete wayfrel::HelpHost::Window();
    delete calculator;
    return 0;
}
