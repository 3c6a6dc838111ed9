#pragma once

#include <QObject>
#include <array>

#include "io/settings_store.h"

class QAbstractButton;
class QLineEdit;

namespace wayfrel {

// Each plane datum keeps its own dx, dy, dz behind the three boxes: choosing
// BJ-54, XA-80 or CGCS2000 puts the boxes' texts away under the datum they
// belonged to and shows the chosen datum's. Choosing WGS-84, which uses no
// shift, leaves the boxes with the last plane datum, so an edit made meanwhile
// belongs to that datum.
class DatumParameters final : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        // The option buttons in the order of kPlaneDatumCodes, then WGS-84.
        std::array<QAbstractButton*, kPlaneDatumCodes.size()> planeOptions;
        QAbstractButton* wgs84Option;
        QLineEdit *lo, *dx, *dy, *dz, *h;
    };

    DatumParameters(QObject* parent, const Controls& controls);

    // Selects the stored datum and fills Lo, H and the boxes from `settings`
    // (the meridian fields are the menu's).
    void restore(const WindowSettings& settings);

    // The selected datum, Lo, H and every datum's shift as they stand now.
    // The meridian fields come back as given in `menuPart`.
    WindowSettings current(const WindowSettings& menuPart) const;

    // The DatumCode of the selected option ("54", "80", "2000" or "84").
    const char* selectedDatum() const;

  private:
    void show(int datum);
    ShiftFieldTexts boxes() const;

    Controls controls_;
    std::array<ShiftFieldTexts, kPlaneDatumCodes.size()> shifts_;
    int shown_ = 0;  // the plane datum whose values the boxes hold
};

}  // namespace wayfrel
