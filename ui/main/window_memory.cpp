/*
 * Saves the ConversionSettings the callback returns when the watched window gets a Close event and
 * when the application is about to quit, so both ways out store them.
 */
#include "window_memory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "io/settings_store.h"

namespace wayfrel {

WindowMemory::WindowMemory(QWidget* window, std::function<ConversionSettings()> current)
    : QObject(window), current_(std::move(current)) {
    window->installEventFilter(this);
    // With no application object there is no quit signal, so only the close event stores.
    if (QCoreApplication::instance() != nullptr) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &WindowMemory::store);
    }
}

bool WindowMemory::store() const {
    return SaveConversionSettings(current_());
}

bool WindowMemory::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == parent()) {
        store();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace wayfrel
