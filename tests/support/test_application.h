#pragma once

#include <QApplication>
#include <QTemporaryDir>

namespace wayfrel::testing_support {

// The one QApplication of a window test process, created on first use and
// kept for the rest of the process (Qt allows only one per process).
inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "wayfrel_window_test";
    static char* argv[] = {name, nullptr};
    if (qApp == nullptr) {
        new QApplication(argc, argv);
    }
}

// EnsureApplication, with the stores the windows remember things in (cd.x,
// wayfrel.ini) in a configuration folder of this process alone, set before
// anything reads it.
inline void EnsureWindowTestProcess() {
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    EnsureApplication();
}

}  // namespace wayfrel::testing_support
