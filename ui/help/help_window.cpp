#include "help_window.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QTextBrowser>

#include "ui/common/keyboard.h"
#include "ui/common/screen_fit.h"
#include "ui/help/help_text.h"

namespace wayfrel {
namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

int RowOf(help::Section section) {
    const auto& sections = help::Sections();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].section == section) {
            return int(i);
        }
    }
    return 0;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("使用说明"));
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    sectionList_ = new QListWidget(this);
    sectionList_->setObjectName(QStringLiteral("sectionList"));
    for (const help::SectionText& section : help::Sections()) {
        sectionList_->addItem(FromUtf8(section.title));
    }
    // As wide as the longest title, no wider: the text gets the room.
    sectionList_->setFixedWidth(sectionList_->sizeHintForColumn(0) +
                                2 * sectionList_->frameWidth() + 8);
    sectionText_ = new QTextBrowser(this);
    sectionText_->setObjectName(QStringLiteral("sectionText"));
    sectionText_->setOpenLinks(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(sectionList_);
    layout->addWidget(sectionText_, 1);
    connect(sectionList_, &QListWidget::currentRowChanged, this, &HelpWindow::showRow);
    resize(680, 480);
    showSection(help::Section::kCalculator);
    CloseOnEscape(*this);
    KeepOnScreen(*this);
}

void HelpWindow::showSection(help::Section section) {
    sectionList_->setCurrentRow(RowOf(section));
    showRow(RowOf(section));
}

help::Section HelpWindow::currentSection() const {
    const int row = sectionList_->currentRow();
    return help::Sections()[std::size_t(row < 0 ? 0 : row)].section;
}

void HelpWindow::showRow(int row) {
    if (row < 0) {
        return;
    }
    const help::SectionText& section = help::Sections()[std::size_t(row)];
    if (section.section == help::Section::kCalculator) {
        sectionText_->setPlainText(FromUtf8(help::kHelpText));
    } else {
        sectionText_->setHtml(FromUtf8(section.html));
    }
}

}  // namespace wayfrel
