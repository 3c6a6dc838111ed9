/*
 * Builds the fixed-size calculator help window, one top-aligned, word-wrapped plain-text label
 * showing kHelpText, and picks the largest pixel font between 13 and 8 at which the whole text
 * fits the label. The window deletes itself when closed and closes on Escape.
 */
#include "help_window.h"

#include <QLabel>

#include "ui/common/keyboard.h"
#include "ui/help/help_text.h"

namespace wayfrel {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Help"));
    // Closing destroys the widget, so a QPointer held to it becomes null afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // 5160 × 3945 twips; the label, 5175 × 3855 twips, covers it.
    setFixedSize(344, 263);
    helpLabel_ = new QLabel(this);
    helpLabel_->setObjectName(QStringLiteral("Label1"));
    // At 15 twips per pixel, 5175 × 3855 twips gives 345 × 257.
    helpLabel_->setGeometry(0, 0, 345, 257);
    helpLabel_->setWordWrap(true);
    helpLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    helpLabel_->setTextFormat(Qt::PlainText);
    showFittedText();
    CloseOnEscape(*this);
}

void HelpWindow::showFittedText() {
    helpLabel_->setText(QString::fromUtf8(help::kHelpText.data(), qsizetype(help::kHelpText.size())));
    // The largest font with which the whole text fits the label.
    QFont fitted = helpLabel_->font();
    // Sizes are tried from largest down and the first that fits is kept; if none fits, the label
    // stays at 8 pixels.
    for (int pixels = 13; pixels >= 8; --pixels) {
        fitted.setPixelSize(pixels);
        helpLabel_->setFont(fitted);
        // For a word-wrapped label heightForWidth returns the height the text needs at this width,
        // so the test passes once the text no longer overflows the label.
        if (helpLabel_->heightForWidth(helpLabel_->width()) <= helpLabel_->height()) {
            break;
        }
    }
}

}  // namespace wayfrel
