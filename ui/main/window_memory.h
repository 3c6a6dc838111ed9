#pragma once

#include <QObject>
#include <functional>

#include "run/conversion_settings.h"

class QWidget;

namespace wayfrel {

// What the main window remembers between runs (io/settings_store): the
// window's ConversionSettings, stored when it closes and when the program
// quits (the end button leaves the event loop without closing any window). A
// store that cannot be written is not reported, as for the calculator's cd.x.
// The window restores them itself when it is made (MainWindow::showSettings).
class WindowMemory final : public QObject {
    Q_OBJECT
  public:
    WindowMemory(QWidget* window, std::function<ConversionSettings()> current);

    // Writes the settings now; false when the file could not be written.
    bool store() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<ConversionSettings()> current_;
};

}  // namespace wayfrel
