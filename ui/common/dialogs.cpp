/*
 * Supplies the Qt implementation of Dialogs, built on QFileDialog and QMessageBox, and the switch
 * that lets tests replace it. Each file dialog passes through ReadyFileDialog before exec.
 * Cancelling, or accepting with nothing selected, gives an empty result, and only the first
 * selected file is returned for single choices. CurrentDialogs returns the installed object when
 * there is one and otherwise a single QtDialogs created on first use.
 */
#include "dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include "ui/common/file_dialog.h"

namespace wayfrel {
namespace {

class QtDialogs final : public Dialogs {
  public:
    QString askSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                            const QString& startFolder) override {
        QFileDialog dialog(parent, title, startFolder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        ReadyFileDialog(dialog);
        // A name typed without an extension gets the filter's (desktop GPS
        // software lists only *.gpx); the dialog's question before replacing a
        // file then asks about the name really written.
        const QRegularExpressionMatch suffix =
            QRegularExpression(QStringLiteral(R"(\*\.(\w+))")).match(filter);
        // When the filter names no "*.ext", no default suffix is set and the typed name is used as
        // it stands.
        if (suffix.hasMatch()) {
            dialog.setDefaultSuffix(suffix.captured(1));
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return {};
        }
        return dialog.selectedFiles().constFirst();
    }

    QString askOpenFileName(QWidget* parent, const QString& title,
                            const QString& filters) override {
        return askOpenFileNameAndFilter(parent, title, filters, nullptr);
    }

    QString askOpenFileNameAndFilter(QWidget* parent, const QString& title, const QString& filters,
                                     QString* chosenFilter) override {
        // An empty directory leaves the starting folder to the dialog itself.
        QFileDialog dialog(parent, title, QString(), filters);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return run(dialog, chosenFilter);
    }

    // Unlike askSaveFileName, this sets no default suffix, so the name comes back as typed.
    QString askSaveFileNameAndFilter(QWidget* parent, const QString& title, const QString& filters,
                                     QString* chosenFilter, const QString& startFolder) override {
        QFileDialog dialog(parent, title, startFolder, filters);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        return run(dialog, chosenFilter);
    }

    QStringList askOpenFileNames(QWidget* parent, const QString& title,
                                 const QString& filters) override {
        QFileDialog dialog(parent, title, QString(), filters);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        ReadyFileDialog(dialog);
        // Only an accepted dialog returns files; otherwise the list is empty.
        if (dialog.exec() != QDialog::Accepted) {
            return {};
        }
        return dialog.selectedFiles();
    }

    QString askFolder(QWidget* parent, const QString& title) override {
        QFileDialog dialog(parent, title);
        dialog.setFileMode(QFileDialog::Directory);
        // ShowDirsOnly hides files, so only a folder can be picked.
        dialog.setOption(QFileDialog::ShowDirsOnly);
        ReadyFileDialog(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return {};
        }
        return dialog.selectedFiles().constFirst();
    }

    void showMessage(QWidget* parent, const QString& title, const QString& text) override {
        // There is no icon and a single Ok button; the call returns once the box is dismissed.
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
        box.exec();
    }

  private:
    // The chosen path (empty when cancelled) and filter entry.
    static QString run(QFileDialog& dialog, QString* chosenFilter) {
        ReadyFileDialog(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return {};
        }
        if (chosenFilter != nullptr) {
            *chosenFilter = dialog.selectedNameFilter();
        }
        return dialog.selectedFiles().constFirst();
    }
};

// A function-local static is built on the first call that needs the real dialogs and is then
// reused.
QtDialogs& RealDialogs() {
    static QtDialogs dialogs;
    return dialogs;
}

// The object is not owned. A null pointer means the real dialogs are used.
Dialogs* installed = nullptr;

}  // namespace

Dialogs& CurrentDialogs() {
    return installed ? *installed : RealDialogs();
}

// Does no ownership transfer or deletion: the caller must keep the object alive until it installs
// nullptr again.
void SetDialogs(Dialogs* dialogs) {
    installed = dialogs;
}

}  // namespace wayfrel
