#pragma once

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QString;
class QWidget;

namespace wayfrel {

// Return or Enter on a focused push button of `window` presses it, as the
// space bar does.
void PressButtonsOnEnter(QWidget& window);

// Escape anywhere in `window` presses `button` (its close button), or closes
// the window when `button` is null.
void CloseOnEscape(QWidget& window, QPushButton* button = nullptr);

// Return or Enter in `field` presses `button`.
void PressOnReturn(QLineEdit& field, QPushButton& button);

// Return, Enter or the space bar on `label` (a one-link label reached by Tab)
// follows its link: a focused label takes the keys itself, where Qt's own
// link navigation would need a second Tab to select the link first. The
// focused label is framed (transparent frame otherwise, so nothing moves).
void FollowLinkOnReturn(QLabel& label, const QString& link);

// A focused option button is framed in black (the style's dotted focus
// rectangle is hard to see on the coloured layouts); unfocused, the frame is
// transparent, so nothing moves.
void MarkFocusClearly(QRadioButton& option);

}  // namespace wayfrel
