#pragma once

#include <QFrame>
#include <QString>
#include <array>
#include <optional>

#include "geodesy/shift_model.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace wayfrel {

struct GenerateGpxInput;

// Which shift the main window's run uses when a solution is applied to it:
// DX, DY, DZ go into the three boxes; rotations and scale, when there are
// any, stay here and are shown plainly in a strip over the bottom edge of
// `anchor` ("七参数生效：rx … ry … rz … ppm …") with the way back,
// "改回三参数", which puts back the texts the boxes held before.
class SevenParameterIndicator final : public QFrame {
    Q_OBJECT
  public:
    // A sibling of `anchor` (a child of the same widget).
    SevenParameterIndicator(QWidget* anchor, std::array<QLineEdit*, 3> shiftBoxes);

    // Puts `parameters` in force: DX, DY, DZ (to the millimetre) into the
    // boxes; for the three-parameter shift the strip is hidden.
    void apply(const SevenParameters& parameters);

    // "改回三参数": rotations and scale dropped, the boxes as they were
    // before the seven parameters came in force. Nothing when none are.
    void revertToThree();

    // The rotations and scale in force, none for the three-parameter shift.
    const std::optional<SevenParameters>& inForce() const { return seven_; }

    // Writes the rotations and scale in force (exact texts) into the run's
    // input; leaves the input's zeros when none are.
    void addTo(GenerateGpxInput& input) const;

    // The strip's text, e.g. "七参数生效：rx 0.123″ ry …".
    QString text() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();

    QWidget* anchor_;
    std::array<QLineEdit*, 3> boxes_;
    std::array<QString, 3> textsBefore_;
    std::optional<SevenParameters> seven_;
    QLabel* label_;
    QPushButton* revert_;
};

}  // namespace wayfrel
