#pragma once

#include <QWidget>

#include "ui/help/help_sections.h"

class QListWidget;
class QTextBrowser;

namespace wayfrel {

// The help window ("使用说明"): the list of sections on the left, the chosen
// section's text on the right. The calculator's section is its original text,
// shown as plain text.
class HelpWindow : public QWidget {
    Q_OBJECT

  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows `section` and selects it in the list.
    void showSection(help::Section section);
    help::Section currentSection() const;

    QListWidget* sectionList() const { return sectionList_; }
    QTextBrowser* sectionText() const { return sectionText_; }

  private:
    void showRow(int row);

    QListWidget* sectionList_;
    QTextBrowser* sectionText_;
};

}  // namespace wayfrel
