#pragma once

#include <QIcon>
#include <QImage>

class QPainter;

namespace wayfrel {

// The main window's background: a pale topographic sheet (contour lines, map
// grid, a traverse between survey stations), 1632 × 1224 pixels, drawn once.
const QImage& SurveyBackground();

// The window icon: a triangulation station mark on a contoured disc.
QIcon SurveyIcon();

// Paints that icon into the square (0, 0)-(size, size) of the painter's
// coordinates; the desktop icons (PNG and SVG) are drawn by it too.
void PaintSurveyIcon(QPainter& painter, double size);

}  // namespace wayfrel
