#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace wayfrel {

// Keeps `window` (a top-level window) inside the available area of its screen
// each time it is shown, with the frame FrameMargins tells; see FitIntoArea.
void KeepOnScreen(QWidget& window);

// Fits `window` with a frame of `frame` into `area` (logical pixels): a window
// larger than the area gets its content in a scroll area (once; the controls
// keep their layout and places) and is made as large as the area allows; then
// it is moved so that its frame, title bar included, lies inside the area. A
// window that already fits keeps its size, layout and (when inside) position.
void FitIntoArea(QWidget& window, const QRect& area, const QMargins& frame);

// The frame a window manager puts around `window`: the real one once shown
// with a frame; none on a platform without frames (offscreen, minimal); else
// GuessedFrameMargins.
QMargins FrameMargins(const QWidget& window);

// A generous guess of a window manager's frame: a title bar a line of text
// high (or the style's) and thin borders.
QMargins GuessedFrameMargins(const QWidget& window);

}  // namespace wayfrel
