#pragma once

#include <QtGlobal>

namespace wayfrel {

// Whether there is a display to open the windows on; when there is none, one
// Chinese line on standard error says so (the commands still work).
bool CheckDisplay();

// Installed while the toolkit connects to the display: its fatal English
// messages become one Chinese line naming the display, and the program ends.
void StartupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message);

}  // namespace wayfrel
