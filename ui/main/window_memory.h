#pragma once

#include <QObject>

class QWidget;

namespace wayfrel {

class DatumParameters;
class MainMenu;

// What the main window remembers between runs (io/settings_store): restored
// when the window is made, stored when it closes and when the program quits
// (the end button leaves the event loop without closing any window). A store
// that cannot be written is not reported, as for the calculator's cd.x.
class WindowMemory final : public QObject {
    Q_OBJECT
  public:
    WindowMemory(QWidget* window, DatumParameters& datums, MainMenu& menu);

    // Writes the settings now; false when the file could not be written.
    bool store() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    DatumParameters& datums_;
    MainMenu& menu_;
};

}  // namespace wayfrel
