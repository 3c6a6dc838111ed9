#pragma once

#include <QString>
#include <QStringList>

#include "ui/common/dialogs.h"

namespace wayfrel::testing_support {

// Dialogs that never block: a save dialog answers `nextPath` (empty: cancelled)
// and every question and message is recorded for the test to read.
class FakeDialogs final : public Dialogs {
  public:
    QString askSaveFileName(QWidget*, const QString& title, const QString& filter,
                            const QString& startFolder) override {
        ++asks;
        askedTitles.push_back(title);
        askedFilters.push_back(filter);
        askedFolders.push_back(startFolder);
        return nextPath;
    }
    void showMessage(QWidget*, const QString&, const QString& text) override {
        messages.push_back(text);
    }

    QString nextPath;
    int asks = 0;
    QStringList askedTitles, askedFilters, askedFolders, messages;
};

}  // namespace wayfrel::testing_support
