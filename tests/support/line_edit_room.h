#pragma once

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace wayfrel::testing_support {

// The width a line edit gives its text: its contents rectangle as its style
// lays it out, less the text margins and the 2 pixels QLineEdit keeps free on
// either side.
inline int LineEditTextRoom(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    return contents.width() - margins.left() - margins.right() - 4;
}

// Whether `text` shows whole in `edit` at its font.
inline bool ShowsWhole(const QLineEdit& edit, const QString& text) {
    return edit.fontMetrics().horizontalAdvance(text) <= LineEditTextRoom(edit);
}

}  // namespace wayfrel::testing_support
