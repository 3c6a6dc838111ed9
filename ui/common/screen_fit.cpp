/*
 * Keeps top-level windows inside the available area of their screen. KeepOnScreen installs a
 * filter that calls FitIntoArea on every show, passing the screen's area and the window's frame
 * margins (the real ones once the window has a frame, otherwise a guess). FitIntoArea shrinks a
 * window that is able to shrink. A window that cannot is moved once into a named scroll area, so
 * that later calls recognise it, and sized to the area. Last, the window is moved only as far as
 * needed to bring its whole frame inside.
 */
#include "screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QObject>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace wayfrel {
namespace {

// Object name that marks the scroll area as this file's own, so FitIntoArea wraps a window at most
// once.
constexpr char kScrollName[] = "screenFitScroll";

// Moves the window's controls (or its layout) into a scroll area that fills
// the window; a menu bar stays at the top, outside the scrolling.
void WrapInScrollArea(QWidget& window) {
    // The tab order as it is, to be set again once the controls have moved.
    std::vector<QWidget*> chain;
    // Follows the focus chain from the window until it comes back to the window, recording each
    // widget in tab order.
    for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
        chain.push_back(w);
    }
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("screenFitContent"));
    QMenuBar* bar = nullptr;
    if (QLayout* layout = window.layout()) {
        bar = qobject_cast<QMenuBar*>(layout->menuBar());
        if (bar != nullptr) {
            // The menu bar is taken out of the layout first, so it stays with the window instead
            // of scrolling with the content.
            layout->setMenuBar(nullptr);
        }
        content->setLayout(layout);  // takes the layout and its controls over
    } else {
        // Placed in pixels: the content keeps the window's size.
        content->setFixedSize(window.size());
        for (QObject* child : window.children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            // Skips children that are not widgets, and child windows such as dialogs, because they
            // are not part of the window's content.
            if (widget == nullptr || widget->isWindow()) {
                continue;
            }
            // setParent leaves a widget hidden, so its hidden flag and geometry are saved first
            // and restored after the move.
            const bool hidden = widget->isHidden();
            const QRect geometry = widget->geometry();
            widget->setParent(content);
            widget->setGeometry(geometry);
            widget->setHidden(hidden);
        }
    }
    auto* scroll = new QScrollArea(&window);
    scroll->setObjectName(QString::fromLatin1(kScrollName));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the scroll area's size down to the content's own minimum; below that,
    // the area scrolls.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (bar != nullptr) {
        bar->setParent(&window);
        outer->setMenuBar(bar);
    }
    outer->addWidget(scroll);
    // Links the saved order again, pair by pair, after the move. A pair is skipped if either
    // widget no longer belongs to this window.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        if (chain[i - 1]->window() == &window && chain[i]->window() == &window) {
            QWidget::setTabOrder(chain[i - 1], chain[i]);
        }
    }
}

class ShowWatcher final : public QObject {
  public:
    explicit ShowWatcher(QWidget& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            if (const QScreen* screen = window_.screen()) {
                FitIntoArea(window_, screen->availableGeometry(), FrameMargins(window_));
            }
        }
        // The show event is only observed, never consumed, so the window still handles it.
        return false;
    }

  private:
    QWidget& window_;
};

}  // namespace

QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    // A window that is shown but whose frame still equals its geometry has no reported frame yet,
    // so it falls through to the checks below.
    if (window.isVisible() && frame != inner) {
        return {inner.left() - frame.left(), inner.top() - frame.top(),
                frame.right() - inner.right(), frame.bottom() - inner.bottom()};
    }
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        return {};
    }
    return GuessedFrameMargins(window);
}

QMargins GuessedFrameMargins(const QWidget& window) {
    const int title = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight),
                               window.fontMetrics().height() + 12);
    // Example: a title-bar metric of 20 and a 16-pixel text line give a title of max(20, 28) = 28,
    // so the margins are 4, 32, 4, 4.
    return {4, title + 4, 4, 4};
}

void FitIntoArea(QWidget& window, const QRect& area, const QMargins& frame) {
    const QSize room = area.size().shrunkBy(frame);
    window.ensurePolished();
    if (QLayout* layout = window.layout()) {
        layout->activate();
    }
    const QSize wanted = window.size().expandedTo(window.minimumSize());
    // The least the window can take: a window that can shrink into the room
    // just does.
    const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint());
    const bool wrapped = window.findChild<QScrollArea*>(QString::fromLatin1(kScrollName),
                                                        Qt::FindDirectChildrenOnly) != nullptr;
    const bool fits = wanted.width() <= room.width() && wanted.height() <= room.height();
    // The window is too large but able to shrink into the room, so it is only resized, without a
    // scroll area.
    if (!fits && !wrapped && least.width() <= room.width() && least.height() <= room.height()) {
        window.resize(wanted.boundedTo(room));
    } else if (!fits && !wrapped) {
        WrapInScrollArea(window);
        // Clears the old limits so the window can shrink below its former minimum; the maximum is
        // set again below.
        window.setMinimumSize(0, 0);
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Room for the scroll bar that the other direction then needs.
        const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        QSize size = wanted;
        // Example: wanted 800x1200 in a room of 1000x900. Only the height is too large, so a
        // vertical bar appears and the width becomes 800 plus the bar's extent. The window then
        // ends up 800+bar wide and 900 high.
        if (wanted.height() > room.height()) {
            size.rwidth() += bar;
        }
        if (wanted.width() > room.width()) {
            size.rheight() += bar;
        }
        // The maximum stops the window from growing larger than its content plus the scroll bars.
        window.setMaximumSize(size);
        window.resize(size.boundedTo(room));
    } else if (wrapped) {
        // A window that is already wrapped is only kept within the room, never wrapped again.
        window.resize(window.size().boundedTo(room));
    }
    // Move only what would stick out.
    const QRect outer(window.pos(), window.size().grownBy(frame));
    if (area.contains(outer)) {
        return;
    }
    // Clamps each coordinate so the frame's right and bottom edges stay inside the area. A frame
    // wider or taller than the area is placed at the area's left or top edge instead.
    const int x = std::clamp(outer.left(), area.left(),
                             std::max(area.left(), area.right() + 1 - outer.width()));
    const int y = std::clamp(outer.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - outer.height()));
    window.move(x, y);
}

void KeepOnScreen(QWidget& window) {
    window.installEventFilter(new ShowWatcher(window));
}

}  // namespace wayfrel
