/*
 * Answers every Dialogs call at once from public fields that the test sets beforehand, and records
 * what was asked. The two AndFilter methods fill the chosen filter and then call the plain open or
 * save method, so their calls land in the same counters and lists as direct calls. askFolder and
 * showMessage add to the lists without touching either counter.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "ui/common/dialogs.h"

namespace wayfrel::testing_support {

// Dialogs that never block: a save dialog answers `nextPath` (empty: cancelled),
// with the filter entry `nextFilter` (empty: the first one offered); an open
// dialog answers `nextOpenPath` (several files: `nextOpenPaths`), a folder
// chooser `nextFolder`; every question and message is recorded for
// the test to read.
class FakeDialogs final : public Dialogs {
  public:
    QString askSaveFileName(QWidget*, const QString& title, const QString& filter,
                            const QString& startFolder) override {
        // asks counts only save questions and opens counts only open questions, so a test can tell
        // which kind ran.
        ++asks;
        askedTitles.push_back(title);
        askedFilters.push_back(filter);
        // Only save questions record a folder, so askedFolders can be shorter than askedTitles
        // when opens and saves mix.
        askedFolders.push_back(startFolder);
        return nextPath;
    }
    QString askOpenFileName(QWidget*, const QString& title, const QString& filters) override {
        ++opens;
        askedTitles.push_back(title);
        askedFilters.push_back(filters);
        return nextOpenPath;
    }
    QString askOpenFileNameAndFilter(QWidget* parent, const QString& title, const QString& filters,
                                     QString* chosenFilter) override {
        // A null chosenFilter is left alone. Otherwise the first entry of the ;;-separated list is
        // used unless nextFilter is set: "Text (*.txt);;All (*)" gives "Text (*.txt)".
        if (chosenFilter != nullptr) {
            *chosenFilter =
                nextFilter.isEmpty() ? filters.section(QStringLiteral(";;"), 0, 0) : nextFilter;
        }
        return askOpenFileName(parent, title, filters);
    }
    QString askSaveFileNameAndFilter(QWidget* parent, const QString& title, const QString& filters,
                                     QString* chosenFilter,
                                     const QString& startFolder = QString()) override {
        if (chosenFilter != nullptr) {
            *chosenFilter =
                nextFilter.isEmpty() ? filters.section(QStringLiteral(";;"), 0, 0) : nextFilter;
        }
        return askSaveFileName(parent, title, filters, startFolder);
    }
    QStringList askOpenFileNames(QWidget*, const QString& title, const QString& filters) override {
        ++opens;
        askedTitles.push_back(title);
        askedFilters.push_back(filters);
        return nextOpenPaths;
    }
    QString askFolder(QWidget*, const QString& title) override {
        askedTitles.push_back(title);
        return nextFolder;
    }
    // The title is dropped and only the text is kept, in call order.
    void showMessage(QWidget*, const QString&, const QString& text) override {
        messages.push_back(text);
    }

    QString nextPath, nextFilter, nextOpenPath, nextFolder;
    QStringList nextOpenPaths;
    int asks = 0, opens = 0;
    QStringList askedTitles, askedFilters, askedFolders, messages;
};

}  // namespace wayfrel::testing_support
