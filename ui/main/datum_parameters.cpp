/*
 * Keeps a separate dx, dy, dz text shift for each plane datum behind the three shared boxes.
 * Choosing a plane option stores the boxes' values under the datum that was shown and loads the
 * chosen datum's values; choosing WGS-84 triggers no swap. current() and show() read the shown
 * datum through shownThree, so when seven parameters fill the boxes the stored values are the
 * three they replaced. restore() fills the boxes before ticking an option because ticking one runs
 * show().
 */
#include "datum_parameters.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace wayfrel {
namespace {

void SetBoxes(const DatumParameters::Controls& controls, const TypedShift& shift) {
    controls.dx->setText(QString::fromStdString(shift.dx));
    controls.dy->setText(QString::fromStdString(shift.dy));
    controls.dz->setText(QString::fromStdString(shift.dz));
}

}  // namespace

DatumParameters::DatumParameters(QObject* parent, const Controls& controls)
    : QObject(parent), controls_(controls) {
    shifts_ = DefaultConversionSettings().shifts;
    for (std::size_t i = 0; i < controls_.planeOptions.size(); ++i) {
        if (controls_.planeOptions[i]->isChecked()) {
            // shown_ ends up as the last checked plane option, or stays 0 when WGS-84 or nothing
            // is checked.
            shown_ = static_cast<int>(i);
        }
        connect(controls_.planeOptions[i], &QAbstractButton::toggled, this,
                [this, i](bool checked) {
                    // Only the option being checked acts on the change; unchecking an option, and
                    // anything WGS-84 does, leaves the boxes alone.
                    if (checked) {
                        show(static_cast<int>(i));
                    }
                });
    }
    // Whatever the boxes hold at construction replaces the default shift of the datum they are
    // taken to show.
    shifts_[static_cast<std::size_t>(shown_)] = boxes();
}

TypedShift DatumParameters::boxes() const {
    return {controls_.dx->text().toStdString(), controls_.dy->text().toStdString(),
            controls_.dz->text().toStdString()};
}

TypedShift DatumParameters::shownThree() const {
    if (threeBehindSeven_) {
        if (std::optional<TypedShift> three =
                threeBehindSeven_(kPlaneDatums[static_cast<std::size_t>(shown_)])) {
            return *three;
        }
    }
    return boxes();
}

void DatumParameters::show(int datum) {
    if (datum == shown_) {
        return;
    }
    // The outgoing datum's values are saved before shown_ changes; reversing the order would file
    // them under the new datum.
    shifts_[static_cast<std::size_t>(shown_)] = shownThree();
    shown_ = datum;
    SetBoxes(controls_, shifts_[static_cast<std::size_t>(datum)]);
}

void DatumParameters::restore(const ConversionSettings& settings) {
    shifts_ = settings.shifts;
    // The boxes are loaded first so that the setChecked below, which may run show(), saves the
    // restored values rather than stale box text under the old datum.
    SetBoxes(controls_, shifts_[static_cast<std::size_t>(shown_)]);
    controls_.lo->setText(QString::fromStdString(settings.lo));
    controls_.h->setText(QString::fromStdString(settings.h));
    const int plane = PlaneDatumIndex(settings.datum);
    if (plane >= 0) {
        controls_.planeOptions[static_cast<std::size_t>(plane)]->setChecked(true);
    } else {
        controls_.wgs84Option->setChecked(true);
    }
}

ConversionSettings DatumParameters::current(const ConversionSettings& rest) const {
    ConversionSettings settings = rest;
    settings.datum = selectedDatum();
    settings.lo = controls_.lo->text().toStdString();
    settings.h = controls_.h->text().toStdString();
    settings.shifts = shifts_;
    // Edits made since the last switch exist only in the boxes, so the shown datum's entry is read
    // live rather than taken from shifts_.
    settings.shifts[static_cast<std::size_t>(shown_)] = shownThree();
    return settings;
}

Datum DatumParameters::selectedDatum() const {
    for (std::size_t i = 0; i < controls_.planeOptions.size(); ++i) {
        if (controls_.planeOptions[i]->isChecked()) {
            return kPlaneDatums[i];
        }
    }
    // WGS-84 is returned whenever no plane option is checked, whether or not its own button is.
    return Datum::kWgs84;
}

}  // namespace wayfrel
