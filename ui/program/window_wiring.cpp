#include "window_wiring.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "ui/calculator/calculator_host.h"
#include "ui/calculator/calculator_window.h"
#include "ui/common_points/common_points_host.h"
#include "ui/common_points/common_points_window.h"
#include "ui/main/main_window.h"
#include "ui/transform/transform_window.h"

namespace wayfrel {
namespace {

// Ends the program when no window is left visible, also when the last one was
// hidden rather than closed (the calculator's "关  闭" hides it): no invisible
// process stays behind.
class QuitWhenNothingVisible final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            QTimer::singleShot(0, this, [] {
                for (const QWidget* window : QApplication::topLevelWidgets()) {
                    if (window->isVisible()) {
                        return;
                    }
                }
                QCoreApplication::quit();
            });
        }
        return false;
    }
};

}  // namespace

void WireWindows(MainWindow& form) {
    // Both windows that solve a shift send it to the main window's boxes.
    QObject::connect(&form, &MainWindow::calculatorRequested, &form, [&form] {
        CalculatorHost::Show();
        QObject::connect(CalculatorHost::Window(), &CalculatorWindow::applyRequested, &form,
                         &MainWindow::applyShift, Qt::UniqueConnection);
    });
    QObject::connect(&form, &MainWindow::commonPointsRequested, &form, [&form] {
        QObject::connect(CommonPointsHost::Show(), &CommonPointsWindow::applyRequested, &form,
                         &MainWindow::applyShift, Qt::UniqueConnection);
        QObject::connect(CommonPointsHost::Window(), &CommonPointsWindow::systemApplyRequested,
                         &form, &MainWindow::applySystem, Qt::UniqueConnection);
        QObject::connect(CommonPointsHost::Window(),
                         &CommonPointsWindow::transformationApplyRequested, &form,
                         &MainWindow::applyTransformation, Qt::UniqueConnection);
    });
    QObject::connect(&form, &MainWindow::transformRequested, &form, [] {
        // One "坐标转换" window, kept (with its lists) when closed.
        static QPointer<TransformWindow> window;
        if (!window) {
            window = new TransformWindow();
        }
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    });
    // "结    束" ends the program at once: exit() leaves the event loop without
    // closing any window. What the user typed into the calculator is stored
    // first, so it is never lost.
    QObject::connect(&form, &MainWindow::endRequested, [] {
        CalculatorHost::StoreIfOpen();
        QCoreApplication::exit(0);
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { CalculatorHost::StoreIfOpen(); });
    qApp->installEventFilter(new QuitWhenNothingVisible(qApp));
}

}  // namespace wayfrel
