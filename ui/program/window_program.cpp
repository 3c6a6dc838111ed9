#include <QApplication>
#include <cstdio>

#include "display_check.h"
#include "io/qt_translations.h"
#include "ui/main/main_window.h"
#include "window_program.h"
#include "window_wiring.h"

namespace wayfrel {

int RunWindow(int argc, char** argv) {
    if (!CheckDisplay()) {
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
