#include "dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace wayfrel {
namespace {

class QtDialogs final : public Dialogs {
  public:
    QString askSaveFileName(QWidget* parent, const QString& title, const QString& filter) override {
        // No default suffix: the name is used exactly as typed.
        return QFileDialog::getSaveFileName(parent, title, QString(), filter);
    }

    QString askOpenFileName(QWidget* parent, const QString& title,
                            const QString& filters) override {
        return QFileDialog::getOpenFileName(parent, title, QString(), filters);
    }

    QString askSaveFileNameAndFilter(QWidget* parent, const QString& title, const QString& filters,
                                     QString* chosenFilter) override {
        return QFileDialog::getSaveFileName(parent, title, QString(), filters, chosenFilter);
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
