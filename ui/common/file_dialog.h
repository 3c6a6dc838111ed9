#pragma once

class QFileDialog;

namespace wayfrel {

// Readies one of Qt's own file dialogs for a Chinese user: sizes read "5 字节",
// "2.9 KB"; dates "2026-12-13 18:56" (one form whatever the system's
// language); and after every folder is listed, each column is widened to its
// heading and its longest entry, the dialog growing within the screen as
// needed (beyond it, the list scrolls sideways). The
// headings, buttons and file types come from Qt's Chinese translations and
// the shared MIME database (InstallQtChineseTranslations). A native dialog
// (a desktop's own) is left as the desktop draws it.
void ReadyFileDialog(QFileDialog& dialog);

}  // namespace wayfrel
