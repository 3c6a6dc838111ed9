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

// Keeps whatever `edit` holds whole: its font stays the one it has now while
// the text fits, and is made smaller (FitTextInField) only for a text that
// does not.
void ShrinkFontWhenNeeded(QLineEdit& edit);

}  // namespace wayfrel
