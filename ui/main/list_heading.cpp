/*
 * Keeps a label's words lined up over the fields of a plain-text box's top visible line. The
 * constructor filters the label's paint events and the viewport's resizes. A resize reruns place
 * to stretch the label across the text area. Each paint takes wordStarts, which begins from
 * columnStarts and pushes each word clear of the one before, then draws the words itself instead
 * of the label. Scrolling and text changes only request a repaint, so positions are recomputed
 * from the box's current state on every draw.
 */
#include "list_heading.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace wayfrel {
namespace {

// The characters that separate a list line's fields (as the run reads them).
bool IsSeparator(QChar c) {
    switch (c.unicode()) {
        // These are the same separators GenerateGpx turns into commas, so a field starts after any
        // run of them.
        case u',':
        case u' ':
        case u'\t':
        case u';':
        case u':':
        case u'\uFF0C':  // ，
        case u'\u3001':  // 、
        case u'\uFF1B':  // ；
        case u'\uFF1A':  // ：
            return true;
        default:
            return false;
    }
}

QStringList Words(const QString& text) {
    // Skipping empty parts turns "编号      X        Y" into exactly three words.
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

}  // namespace

ListHeading::ListHeading(QLabel& heading, QPlainTextEdit& box)
    : QObject(&heading), heading_(heading), box_(box) {
    heading.installEventFilter(this);
    box.viewport()->installEventFilter(this);
    // Places the label once now, and again on each viewport resize.
    place();
    const auto redraw = [this] { heading_.update(); };
    connect(box.horizontalScrollBar(), &QScrollBar::valueChanged, this, redraw);
    connect(box.verticalScrollBar(), &QScrollBar::valueChanged, this, redraw);
    connect(&box, &QPlainTextEdit::textChanged, this, redraw);
}

void ListHeading::place() {
    // From the list's text edge (where the names start, left of the label's
    // place in the layout) to its text area's right edge.
    QWidget* const parent = heading_.parentWidget();
    const QPoint text = box_.viewport()->mapTo(parent, QPoint(0, 0));
    const int left = text.x() + static_cast<int>(box_.document()->documentMargin());
    const int right = text.x() + box_.viewport()->width();
    // The width never shrinks below the label's current width.
    heading_.setGeometry(left, heading_.y(), std::max(right - left, heading_.width()),
                         heading_.height());
}

std::array<int, 3> ListHeading::columnStarts() const {
    QWidget* const common = heading_.parentWidget();
    const QPoint offset =
        box_.viewport()->mapTo(common, QPoint(0, 0)) - heading_.mapTo(common, QPoint(0, 0));
    // The text's left edge as the box lays it out (frame, margin, scrolling).
    const qreal left =
        offset.x() + box_.document()->documentMargin() - box_.horizontalScrollBar()->value();
    // The fallback places column i at the text's left edge plus i tab stops.
    std::array<int, 3> starts{};
    for (std::size_t i = 0; i < starts.size(); ++i) {
        starts[i] = static_cast<int>(std::lround(left + i * box_.tabStopDistance()));
    }
    // The block at the viewport's top-left corner is the top visible line.
    const QTextBlock block = box_.cursorForPosition(QPoint(0, 0)).block();
    if (!block.isValid()) {
        return starts;
    }
    const QString text = block.text();
    // Example: "K12,3500532,437330" gives fields at 0, 4 and 12.
    std::array<int, 3> fields{0, -1, -1};
    int at = 0;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        while (at < text.size() && !IsSeparator(text[at])) {
            ++at;
        }
        while (at < text.size() && IsSeparator(text[at])) {
            ++at;
        }
        if (at >= text.size()) {
            // With fewer than three fields, every start stays at the tab stops; none are partly
            // replaced.
            return starts;
        }
        fields[i] = at;
    }
    QTextCursor cursor(block);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        cursor.setPosition(block.position() + fields[i]);
        // cursorRect is in viewport coordinates and already includes scrolling, so only the offset
        // to the heading is added.
        starts[i] = offset.x() + box_.cursorRect(cursor).left();
    }
    return starts;
}

std::array<int, 3> ListHeading::wordStarts() const {
    std::array<int, 3> starts = columnStarts();
    // A word never runs into the next one, over however narrow a column.
    const QStringList words = Words(heading_.text());
    const QFontMetrics metrics = heading_.fontMetrics();
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const QString before = i - 1 < static_cast<std::size_t>(words.size())
                                   ? words[static_cast<int>(i - 1)]
                                   : QString();
        // Each start is at least the previous start plus the previous word's width plus one space.
        // A missing word counts as empty.
        starts[i] = std::max(starts[i], starts[i - 1] + metrics.horizontalAdvance(before) +
                                            metrics.horizontalAdvance(QLatin1Char(' ')));
    }
    return starts;
}

bool ListHeading::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_.viewport() && event->type() == QEvent::Resize) {
        place();
        // Returning false lets the viewport still handle its own resize.
        return false;
    }
    if (watched != &heading_ || event->type() != QEvent::Paint) {
        return false;
    }
    QPainter painter(&heading_);
    const QStringList words = Words(heading_.text());
    const std::array<int, 3> starts = wordStarts();
    const QRect area = heading_.contentsRect();
    for (int i = 0; i < words.size(); ++i) {
        const int x = i < static_cast<int>(starts.size()) ? starts[static_cast<std::size_t>(i)]
                                                          : area.right();
        heading_.style()->drawItemText(&painter,
                                       QRect(x, area.top(), area.right() - x + 1, area.height()),
                                       Qt::AlignLeft | Qt::AlignVCenter, heading_.palette(),
                                       heading_.isEnabled(), words[i], heading_.foregroundRole());
    }
    // Returning true stops QLabel from painting its text a second time.
    return true;
}

}  // namespace wayfrel
