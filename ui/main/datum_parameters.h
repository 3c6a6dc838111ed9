#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <optional>

#include "run/conversion_settings.h"

class QAbstractButton;
class QLineEdit;

namespace wayfrel {

// Each plane datum keeps its own dx, dy, dz behind the three boxes: choosing
// BJ-54, XA-80 or CGCS2000 puts the boxes' texts away under the datum they
// belonged to and shows the chosen datum's. Choosing WGS-84, which uses no
// shift, leaves the boxes with the last plane datum, so an edit made meanwhile
// belongs to that datum. While seven parameters fill the boxes, the datum's
// own three parameters are those the seven replaced (`threeBehindSeven`),
// never the seven's translations.
class DatumParameters final : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        // The option buttons in the order of kPlaneDatums, then WGS-84.
        std::array<QAbstractButton*, kPlaneDatums.size()> planeOptions;
        QAbstractButton* wgs84Option;
        QLineEdit *lo, *dx, *dy, *dz, *h;
    };

    DatumParameters(QObject* parent, const Controls& controls);

    // The three-parameter texts that seven parameters applied to `datum` took
    // the place of in the boxes; none when no seven parameters belong to it.
    void setThreeBehindSeven(std::function<std::optional<TypedShift>(Datum)> threeBehindSeven) {
        threeBehindSeven_ = std::move(threeBehindSeven);
    }

    // Selects the stored datum and fills Lo, H and the boxes from `settings`
    // (the meridian and the seven parameters are others').
    void restore(const ConversionSettings& settings);

    // The selected datum, Lo, H and every datum's three-parameter shift as
    // they stand now; the meridian and the seven parameters as in `rest`.
    ConversionSettings current(const ConversionSettings& rest) const;

    Datum selectedDatum() const;
    // The plane datum whose shift the three boxes hold (WGS-84 keeps the last one's).
    Datum boxesDatum() const { return kPlaneDatums[static_cast<std::size_t>(shown_)]; }

  private:
    void show(int datum);
    TypedShift boxes() const;
    // The shown datum's own three parameters: the boxes, or those behind seven.
    TypedShift shownThree() const;

    Controls controls_;
    std::array<TypedShift, kPlaneDatums.size()> shifts_;
    int shown_ = 0;  // the plane datum whose values the boxes hold
    std::function<std::optional<TypedShift>(Datum)> threeBehindSeven_;
};

}  // namespace wayfrel
