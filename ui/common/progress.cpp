/*
 * Shows a cancellable progress dialog for long work done on the GUI thread. The work loop calls
 * Step, which handles events at most once every 20 ms and creates the dialog only after half a
 * second. Each of those calls lets the dialog repaint and receive a click on 取消. Once cancelled,
 * every later Step returns false at once without touching the dialog.
 */
#include "progress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

namespace wayfrel {
namespace {

// Work shorter than this shows nothing.
constexpr qint64 kShowAfterMs = 500;
// How often the window gets to repaint and read its input.
constexpr qint64 kEventsEveryMs = 20;

}  // namespace

WorkProgress::WorkProgress(QWidget* parent, const QString& label)
    : parent_(parent), label_(label) {
    sinceStart_.start();
    sinceEvents_.start();
}

WorkProgress::~WorkProgress() = default;

bool WorkProgress::Step(qint64 done, qint64 total) {
    if (cancelled_) {
        return false;
    }
    if (sinceEvents_.elapsed() < kEventsEveryMs) {
        return true;
    }
    sinceEvents_.restart();
    if (!dialog_ && sinceStart_.elapsed() >= kShowAfterMs) {
        dialog_ = std::make_unique<QProgressDialog>(label_, QStringLiteral("取消"), 0, 1000, parent_);
        dialog_->setObjectName(QStringLiteral("workProgress"));
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setMinimumDuration(0);
        // With auto-close and auto-reset off, reaching 1000 leaves the dialog open at full until
        // Finish is called or the object is destroyed.
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->show();
    }
    if (dialog_) {
        // Thousandths: any total fits the bar's int range.
        const qint64 thousandths = total > 0 ? done * 1000 / total : 0;
        // For example, 1500 of 3000 gives 500, and a total of 0 gives 0. A done larger than the
        // total is clamped to 1000.
        const int value = static_cast<int>(std::clamp<qint64>(thousandths, 0, 1000));
        dialog_->setValue(value);
    }
    QCoreApplication::processEvents();
    cancelled_ = dialog_ && dialog_->wasCanceled();
    return !cancelled_;
}

void WorkProgress::Finish() {
    dialog_.reset();
}

}  // namespace wayfrel
