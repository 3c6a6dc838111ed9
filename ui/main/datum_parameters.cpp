#include "datum_parameters.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace wayfrel {

DatumParameters::DatumParameters(QObject* parent, const Controls& controls)
    : QObject(parent), controls_(controls) {
    const WindowSettings defaults = DefaultWindowSettings();
    shifts_ = defaults.shifts;
    for (std::size_t i = 0; i < controls_.planeOptions.size(); ++i) {
        if (controls_.planeOptions[i]->isChecked()) {
            shown_ = static_cast<int>(i);
        }
        connect(controls_.planeOptions[i], &QAbstractButton::toggled, this,
                [this, i](bool checked) {
                    if (checked) {
                        show(static_cast<int>(i));
                    }
                });
    }
    shifts_[static_cast<std::size_t>(shown_)] = boxes();
}

ShiftFieldTexts DatumParameters::boxes() const {
    return {controls_.dx->text(), controls_.dy->text(), controls_.dz->text()};
}

void DatumParameters::show(int datum) {
    if (datum == shown_) {
        return;
    }
    shifts_[static_cast<std::size_t>(shown_)] = boxes();
    shown_ = datum;
    const ShiftFieldTexts& shift = shifts_[static_cast<std::size_t>(datum)];
    controls_.dx->setText(shift.dx);
    controls_.dy->setText(shift.dy);
    controls_.dz->setText(shift.dz);
}

void DatumParameters::restore(const WindowSettings& settings) {
    shifts_ = settings.shifts;
    const ShiftFieldTexts& shown = shifts_[static_cast<std::size_t>(shown_)];
    controls_.dx->setText(shown.dx);
    controls_.dy->setText(shown.dy);
    controls_.dz->setText(shown.dz);
    controls_.lo->setText(settings.lo);
    controls_.h->setText(settings.h);
    const int plane = PlaneDatumIndex(settings.datum);
    if (plane >= 0) {
        controls_.planeOptions[static_cast<std::size_t>(plane)]->setChecked(true);
    } else {
        controls_.wgs84Option->setChecked(true);
    }
}

WindowSettings DatumParameters::current(const WindowSettings& menuPart) const {
    WindowSettings settings = menuPart;
    settings.datum = selectedDatum();
    settings.lo = controls_.lo->text();
    settings.h = controls_.h->text();
    settings.shifts = shifts_;
    settings.shifts[static_cast<std::size_t>(shown_)] = boxes();
    return settings;
}

const char* DatumParameters::selectedDatum() const {
    for (std::size_t i = 0; i < controls_.planeOptions.size(); ++i) {
        if (controls_.planeOptions[i]->isChecked()) {
            return kPlaneDatumCodes[i];
        }
    }
    return "84";
}

}  // namespace wayfrel
