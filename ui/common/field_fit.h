#pragma once

#include <QString>

class QLineEdit;

namespace wayfrel {

// Makes `sample` (the widest number the field must show, such as "-123.456")
// fit whole into `edit` without moving or resizing it: a one-pixel border
// without padding, then the window's font made narrower and smaller, one
// pixel at a time, until the sample's advance fits the text area. Returns
// whether it fits (at 7 pixels it gives up).
bool FitTextInField(QLineEdit& edit, const QString& sample);

}  // namespace wayfrel
