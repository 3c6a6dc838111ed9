#include "field_fit.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace wayfrel {
namespace {

// QLineEdit keeps this much free on either side of its text, whatever the style.
constexpr int kLineEditMargin = 2;
constexpr int kSmallestPixels = 7;

// The width the text of `edit` may take with `font`.
int TextWidth(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditMargin;
}

}  // namespace

bool FitTextInField(QLineEdit& edit, const QString& sample) {
    // The style's frame and padding take several pixels of a narrow box; a
    // drawn one-pixel border keeps the box visible and leaves the rest to text.
    // A style sheet paints the background itself: the field's colour goes along.
    edit.setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid #7a7a7a; padding: 0px; margin: 0px; "
                       "background-color: %1; color: %2; }")
            .arg(edit.palette().color(QPalette::Base).name(),
                 edit.palette().color(QPalette::Text).name()));
    edit.setTextMargins(0, 0, 0, 0);
    QFont font = edit.font();
    int pixels = QFontInfo(font).pixelSize();
    for (;;) {
        if (QFontMetrics(font).horizontalAdvance(sample) <= TextWidth(edit)) {
            edit.setFont(font);
            return true;
        }
        if (font.stretch() != QFont::SemiCondensed) {
            font.setStretch(QFont::SemiCondensed);  // narrower first, where the font has it
            continue;
        }
        if (pixels <= kSmallestPixels) {
            edit.setFont(font);
            return false;
        }
        font.setPixelSize(--pixels);
    }
}

void ShrinkFontWhenNeeded(QLineEdit& edit) {
    const QFont base = edit.font();
    const auto fit = [&edit, base](const QString& text) {
        edit.setFont(base);
        FitTextInField(edit, text);  // the border always; the font only if needed
    };
    fit(edit.text());
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, fit);
}

void FitCaption(QAbstractButton& button) {
    QFont font = button.font();
    int pixels = QFontInfo(font).pixelSize();
    while (button.sizeHint().width() > button.width() && pixels > kSmallestPixels) {
        font.setPixelSize(--pixels);
        button.setFont(font);
    }
}

}  // namespace wayfrel
