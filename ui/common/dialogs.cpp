#include "dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace wayfrel {
namespace {

class QtDialogs final : public Dialogs {
  public:
    QString askSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                            const QString& startFolder) override {
        QFileDialog dialog(parent, title, startFolder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets the filter's (desktop GPS
        // software lists only *.gpx); the dialog's question before replacing a
        // file then asks about the name really written.
        const QRegularExpressionMatch suffix =
            QRegularExpression(QStringLiteral(R"(\*\.(\w+))")).match(filter);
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
        return QFileDialog::getOpenFileName(parent, title, QString(), filters);
    }

    QString askOpenFileNameAndFilter(QWidget* parent, const QString& title, const QString& filters,
                                     QString* chosenFilter) override {
        return QFileDialog::getOpenFileName(parent, title, QString(), filters, chosenFilter);
    }

    QString askSaveFileNameAndFilter(QWidget* parent, const QString& title, const QString& filters,
                                     QString* chosenFilter, const QString& startFolder) override {
        return QFileDialog::getSaveFileName(parent, title, startFolder, filters, chosenFilter);
    }

    void showMessage(QWidget* parent, const QString& title, const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
        box.exec();
    }
};

QtDialogs& RealDialogs() {
    static QtDialogs dialogs;
    return dialogs;
}

Dialogs* installed = nullptr;

}  // namespace

Dialogs& CurrentDialogs() {
    return installed ? *installed : RealDialogs();
}

void SetDialogs(Dialogs* dialogs) {
    installed = dialogs;
}

}  // namespace wayfrel
