#pragma once

#include <string>

class QPlainTextEdit;
class QString;

namespace wayfrel {

// The text of a plain-text box with its line breaks as CR LF, exactly as the
// box holds it otherwise (no-break spaces and all), in UTF-8.
std::string BoxTextCrLf(const QPlainTextEdit& box);

// Puts `text` in the box as one edit the user can take back with Ctrl+Z
// (setPlainText would clear the undo history): what an opened file replaces
// is never lost.
void ReplaceKeepingUndo(QPlainTextEdit& box, const QString& text);

// Puts `text` (lines broken by CR LF or LF) in place of the box's whole text
// as one edit: Ctrl+Z brings the previous text back, where setPlainText would
// forget it.
void ReplaceTextUndoably(QPlainTextEdit& box, const QString& text);

}  // namespace wayfrel
