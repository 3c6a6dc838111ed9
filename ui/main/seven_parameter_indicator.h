#pragma once

#include <QFrame>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "geodesy/shift_model.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wayfrel {

struct GenerateGpxInput;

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
    // gives the datum code selected now; the strip follows `datumOptions`.
    SevenParameterIndicator(QWidget* anchor, std::array<QLineEdit*, 3> shiftBoxes,
                            const std::vector<QAbstractButton*>& datumOptions,
                            std::function<QString()> selectedDatum);

    // Puts `parameters` for `datumCode` (selected already) in force: DX, DY,
    // DZ (to the millimetre) into the boxes; for the three-parameter shift
    // the strip is hidden.
    void apply(const SevenParameters& parameters, const QString& datumCode);

    // "改回三参数": rotations and scale dropped, the boxes as they were
    // before the seven parameters came in force. Nothing when none are.
    void revertToThree();

    // The seven parameters in force for the selected datum; none for the
    // three-parameter shift.
    std::optional<SevenParameters> inForce() const;

    // Writes the rotations and scale in force (exact texts) into the run's
    // input; leaves the input's zeros when none are.
    void addTo(GenerateGpxInput& input) const;

    // The strip's text, e.g. "七参数生效（54）：rx 0.1230″  ry …".
    QString text() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();
    void follow();  // shown exactly while in force

    QWidget* anchor_;
    std::array<QLineEdit*, 3> boxes_;
    std::array<QString, 3> textsBefore_;
    std::function<QString()> selectedDatum_;
    std::optional<SevenParameters> seven_;
    QString datum_;  // the datum `seven_` belongs to
    QLabel* label_;
    QPushButton* revert_;
};

}  // namespace wayfrel
