#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace wayfrel {

// The calculator's decorative background: a pale survey-map motif of contour
// lines and a coordinate grid, light enough that every caption stays legible.
QPixmap CalculatorBackground(QSize size);

// The calculator's icon: a triangulation marker over a grid.
QIcon CalculatorIcon();

}  // namespace wayfrel
