#pragma once

#include <QString>
#include <string>

class QWidget;

namespace wayfrel {

// A height model's grid file chosen in a window (多点求转换参数's height fit,
// the system editor's 高程异常模型): asked for through the dialog seam and
// read at once with the readers the commands use (formats/gdal_geoid), so
// that a file that cannot be used is refused when it is chosen.

// Asks for a grid file (GTX, GeoTIFF, ISG, BYN, NGS .bin, .ggf) and checks
// it: its path, or empty when cancelled or refused (the message, which says
// what is wrong, then shown).
QString AskGeoidFile(QWidget* parent, const QString& title);

// What keeps the grid `spelling` names ("egm96" or a file's path) from
// being used, in Chinese naming the file: a file that is gone, or one that
// does not read as a grid; empty when it reads.
QString GeoidProblem(const std::string& spelling);

}  // namespace wayfrel
