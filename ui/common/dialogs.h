#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace wayfrel {

// The one seam through which the windows ask the user something modal: file
// dialogs and message boxes. Tests install their own implementation so that
// nothing ever blocks on a modal dialog.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // A save dialog with the given title and one filter entry ("转换数据 (*.gpx)"),
    // opened in `startFolder` (the system's choice when empty). Starts with an
    // empty file name; a name typed without an extension gets the first one
    // the filter names (".gpx" for "转换数据 (*.gpx)"). Returns
    // the chosen path, empty when cancelled.
    virtual QString askSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                                    const QString& startFolder) = 0;

    // An open dialog with the given title and filter entries (";;" between
    // them); returns the chosen path, empty when cancelled.
    virtual QString askOpenFileName(QWidget* parent, const QString& title,
                                    const QString& filters) = 0;

    // The same, with the entry chosen returned in `chosenFilter`.
    virtual QString askOpenFileNameAndFilter(QWidget* parent, const QString& title,
                                             const QString& filters, QString* chosenFilter) = 0;

    // A save dialog offering several filter entries (";;" between them),
    // opened in `startFolder` (the system's choice when empty); returns the
    // chosen path (empty when cancelled) and the entry chosen in
    // `chosenFilter`.
    virtual QString askSaveFileNameAndFilter(QWidget* parent, const QString& title,
                                             const QString& filters, QString* chosenFilter,
                                             const QString& startFolder = QString()) = 0;

    // An open dialog choosing several existing files; empty when cancelled.
    virtual QStringList askOpenFileNames(QWidget* parent, const QString& title,
                                         const QString& filters) = 0;

    // A folder chooser; empty when cancelled.
    virtual QString askFolder(QWidget* parent, const QString& title) = 0;

    // A modal message box with one OK button.
    virtual void showMessage(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The dialogs in use: the real Qt ones unless a test installed others.
Dialogs& CurrentDialogs();

// Installs `dialogs` (not owned) for the rest of the program, or the real ones
// again for nullptr.
void SetDialogs(Dialogs* dialogs);

}  // namespace wayfrel
