#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "geodesy/coordinate_system.h"

namespace Ui {
class SystemEditor;
}
class QLineEdit;

namespace wayfrel {

// The editor of one coordinate system: every field with its unit. On OK the
// fields are written as a spelling and read back through the spelling's
// checks (a, 1/f, k0 near 1, H0 −500…9 000 m, meridian 0–180, the shift);
// a bad field is refused with its name and the dialog stays open. With a name
// the system is saved (io/saved_store) under it.
class SystemEditor : public QDialog {
    Q_OBJECT

  public:
    explicit SystemEditor(QWidget* parent = nullptr);
    ~SystemEditor() override;

    // Fills the fields from `system` (and its name).
    void showSystem(const CoordinateSystem& system);

    // What OK accepted: the saved name, or the spelling when no name was given.
    QString chosenText() const { return chosenText_; }
    // The system OK accepted, with its name when it was given one.
    const CoordinateSystem& chosenSystem() const { return chosenSystem_; }

  public slots:
    // OK: check, save, accept; or show the first bad field in the error line.
    void acceptFields();

  private:
    void updateEnabled();
    // The code of the datum chosen ("bj54" … "custom"); the list shows names.
    QString datumCode() const;
    // Shows `message` (naming the field) in view, and puts the focus on `field`.
    void refuse(const QString& message, QLineEdit* field);
    // The fields as a system, through the spelling's checks; none (the first
    // bad field shown in the error line) when one does not read.
    std::optional<CoordinateSystem> fieldsSystem();
    // 导入…: a WKT or .prj file into the fields; 复制WKT / 复制PROJ: the
    // fields' system to the clipboard as a GIS needs it.
    void importFile();
    void copyDefinition(bool wkt);

    std::unique_ptr<Ui::SystemEditor> ui_;
    QString chosenText_;
    CoordinateSystem chosenSystem_;
};

}  // namespace wayfrel
