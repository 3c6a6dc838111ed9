#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>
#include <memory>

class QProgressDialog;
class QWidget;

namespace wayfrel {

// Progress of work that the window does on its own thread in small steps (a
// file read piece by piece): after half a second a window-modal bar with 取消
// appears; every Step lets the window repaint and take the click, so with
// steps of a few milliseconds a cancel is seen within a tenth of a second.
class WorkProgress {
  public:
    WorkProgress(QWidget* parent, const QString& label);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // `done` of `total` units so far; false once 取消 was pressed.
    bool Step(qint64 done, qint64 total);
    // Closes the bar (before a message about the outcome, say).
    void Finish();

  private:
    QWidget* parent_;
    QString label_;
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer sinceStart_;
    QElapsedTimer sinceEvents_;
    bool cancelled_ = false;
};

}  // namespace wayfrel
