#pragma once

#include <QApplication>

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

}  // namespace wayfrel::testing_support
