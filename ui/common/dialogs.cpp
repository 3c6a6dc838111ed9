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

QString Dialogs::askOpenFileName(QWidget* parent, const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

Dialogs& CurrentDialogs() {
    return installed ? *installed : RealDialogs();
}

void SetDialogs(Dialogs* dialogs) {
    installed = dialogs;
}

}  // namespace wayfrel
