#pragma once

#include <QString>

class QAbstractButton;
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

// Makes the caption of a fixed-size button (an option button placed in
// pixels) fit its width: its font one pixel smaller at a time, down to 7
// pixels, while the button's size hint is wider than the button. At some
// scale factors a font's hinted advances grow more than the layout does.
void FitCaption(QAbstractButton& button);

}  // namespace wayfrel
