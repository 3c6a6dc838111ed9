#pragma once

#include <QIcon>
#include <QImage>

namespace wayfrel {

// The main window's background: a pale topographic sheet (contour lines, map
// grid, a traverse between survey stations), 1632 × 1224 pixels, drawn once.
const QImage& SurveyBackground();

// The window icon: a triangulation station mark on a contoured disc.
QIcon SurveyIcon();

}  // namespace wayfrel
