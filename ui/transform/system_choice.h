#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "geodesy/coordinate_system.h"
#include "ui/transform/system_editor.h"

class QComboBox;
class QPushButton;

namespace wayfrel {

// The spelled systems the windows offer before the saved ones: each plane
// datum in a 3° and a 6° zone, BJ-54 on 111°, CGCS2000 on 114°, WGS-84.
const std::vector<std::string>& PresetSpellings();

// A choice of coordinate system: a first entry that stands for the window's
// own built-in choice (the main window: "按选项和Lo", its datum options and
// Lo), a few spelled systems, and the user's saved systems (each with its own
// ellipsoid, k0, false easting and northing, projection height and shift).
// "新建/编辑…" opens the system editor on the chosen system (or a new one);
// what it accepts becomes the choice. The chosen system is kept as read,
// never passed on as a box's text; when any window saves a system the list is
// read again and a saved system chosen takes its new definition (changed()).
//
// Controls by object name as the Setup says; the editor, while open, is the
// window's child SystemEditor.
class SystemChoice final : public QWidget {
    Q_OBJECT
  public:
    struct Setup {
        QString label;                     // before the list: "坐标系"
        QString firstEntry;                // the window's own choice: "按选项和Lo"
        QString firstTip;                  // its tooltip
        std::vector<std::string> presets;  // spellings listed after it
        QString comboName;                 // object names of the list and the button
        QString editName;
    };
    explicit SystemChoice(QWidget* parent, const Setup& setup);

    // The system chosen; none for the first entry.
    std::optional<CoordinateSystem> system() const;
    // Chooses `system` (listed by its name, or its spelling when it has none;
    // added to the list when the saved files do not hold it), or the built-in
    // ones for none.
    void setSystem(const std::optional<CoordinateSystem>& system);

    // `text` (a transformation in force, say) shown as the choice, the list
    // and its button greyed, system() none; an empty text gives the list back.
    void showInForce(const QString& text);

    QComboBox* combo() const { return combo_; }
    QPushButton* editButton() const { return editButton_; }
    // The editor opened by 新建/编辑… while it is open (not modal to the
    // program: the window waits for its answer without blocking).
    SystemEditor* editor() const { return editor_; }

  public slots:
    // Lists the built-in entry and the saved systems again, keeping the choice
    // by name (a saved system as the store now defines it).
    void reload();
    void editSystem();

  signals:
    // The choice changed (by the user, the editor, or setSystem).
    void changed();

  private:
    void fill(const std::optional<CoordinateSystem>& keep);
    void showChoice();

    QComboBox* combo_;
    QPushButton* editButton_;
    Setup setup_;
    std::vector<CoordinateSystem> systems_;  // item i + 1
    QPointer<SystemEditor> editor_;
    QString inForce_;  // shown in place of the choice; empty: none
};

}  // namespace wayfrel
