#include "window_memory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "io/settings_store.h"
#include "ui/main/datum_parameters.h"
#include "ui/main/main_menu.h"

namespace wayfrel {

WindowMemory::WindowMemory(QWidget* window, DatumParameters& datums, MainMenu& menu)
    : QObject(window), datums_(datums), menu_(menu) {
    const WindowSettings settings = LoadWindowSettings();
    datums_.restore(settings);
    menu_.setMeridian(settings.meridian);
    menu_.setZonePrefix(settings.zonePrefix);
    window->installEventFilter(this);
    if (QCoreApplication::instance() != nullptr) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &WindowMemory::store);
    }
}

bool WindowMemory::store() const {
    WindowSettings menuPart;
    menuPart.meridian = menu_.meridian();
    menuPart.zonePrefix = menu_.zonePrefix();
    return SaveWindowSettings(datums_.current(menuPart));
}

bool WindowMemory::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == parent()) {
        store();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace wayfrel
