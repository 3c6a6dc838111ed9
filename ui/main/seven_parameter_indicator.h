#pragma once

#include <QFrame>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "geodesy/datum_table.h"
#include "run/conversion_settings.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wayfrel {

// Which shift the main window's run uses when a solution is applied to it:
// DX, DY, DZ go into the three boxes; rotations and scale, when there are
// any, belong to the datum they were solved for. While that datum is selected
// they are in force and shown plainly in a strip over the bottom edge of
// `anchor` ("七参数生效（54）：rx … ry … rz … ppm …") with the way back,
// "改回三参数", which puts back the texts the boxes held before. Another datum
// selected runs with its own three parameters; selecting it again brings the
// seven back.
class SevenParameterIndicator final : public QFrame {
    Q_OBJECT
  public:
    // A sibling of `anchor` (a child of the same widget). `selectedDatum`
    // gives the datum selected now; the strip follows `datumOptions`.
    SevenParameterIndicator(QWidget* anchor, std::array<QLineEdit*, 3> shiftBoxes,
                            const std::vector<QAbstractButton*>& datumOptions,
                            std::function<Datum()> selectedDatum);

    // Puts `shift` (its datum selected already) in force: DX, DY, DZ to the
    // millimetre into the boxes, and those shown values are the translations
    // used; for the three-parameter shift the strip is hidden.
    void apply(const Shift& shift);

    // Seven parameters remembered from the last session, put back as they
    // were: `three` is their datum's own three-parameter shift, which they
    // stand in front of.
    void restore(const Shift& seven, const TypedShift& three);

    // The seven parameters applied, for whichever datum; none when none are.
    std::optional<Shift> solvedShift() const;

    // The three-parameter texts the seven parameters of `datum` stand in
    // front of; none when no seven parameters belong to it.
    std::optional<TypedShift> threeBehind(Datum datum) const;

    // "改回三参数": rotations and scale dropped, the boxes as they were
    // before the seven parameters came in force. Nothing when none are.
    void revertToThree();

    // The seven parameters in force for the selected datum; none for the
    // three-parameter shift.
    std::optional<SevenParameters> inForce() const;

    // The strip's text, e.g. "七参数生效（54）：rx 0.1230″  ry …".
    QString text() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();
    void follow();  // shown exactly while in force, the translations in the boxes

    QWidget* anchor_;
    std::array<QLineEdit*, 3> boxes_;
    std::array<QString, 3> textsBefore_;
    std::function<Datum()> selectedDatum_;
    std::optional<SevenParameters> seven_;
    Datum datum_ = Datum::kBeijing1954;  // the datum `seven_` belongs to
    QLabel* label_;
    QPushButton* revert_;
};

}  // namespace wayfrel
