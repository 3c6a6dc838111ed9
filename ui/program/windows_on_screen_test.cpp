// Every window on a small screen: 1600 × 1000 pixels at QT_SCALE_FACTOR=2 is
// 800 × 500 logical pixels, the room every size and place below is measured
// in. A window with its frame lies inside, and every control lies inside the
// window or in a scroll area that lies inside it. On a large screen the same
// windows keep the layout they have at scale 1.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <algorithm>
#include <functional>
#include <memory>

#include "tests/support/test_application.h"
#include "ui/calculator/calculator_window.h"
#include "ui/common/screen_fit.h"
#include "ui/common_points/common_points_window.h"
#include "ui/help/help_window.h"
#include "ui/main/main_window.h"
#include "ui/preview/preview_window.h"
#include "ui/transform/system_editor.h"
#include "ui/transform/transform_window.h"

namespace wayfrel {
namespace {

struct WindowCase {
    const char* name;
    std::function<QWidget*()> make;
};

const WindowCase kWindows[] = {
    {"main", [] { return new MainWindow; }},
    {"calculator", [] { return new CalculatorWindow; }},
    {"common points", [] { return new CommonPointsWindow; }},
    {"preview", [] { return new PreviewWindow; }},
    {"help", [] { return new HelpWindow; }},
    {"transform", [] { return new TransformWindow; }},
    {"system editor", [] { return new SystemEditor; }},
};

const QRect kSmallScreen(0, 0, 800, 500);  // 1600 × 1000 at scale 2
const QRect kLargeScreen(0, 0, 1920, 1040);

// Whether `control` can be brought into view: inside the window, or inside a
// scroll area's content (the scroll area itself inside the window).
bool Reachable(const QWidget& window, const QWidget& control) {
    for (const QWidget* up = control.parentWidget(); up != nullptr && up != &window;
         up = up->parentWidget()) {
        if (const auto* scroll = qobject_cast<const QScrollArea*>(up)) {
            return window.rect().contains(QRect(scroll->mapTo(&window, QPoint()), scroll->size()));
        }
    }
    return window.rect().contains(QRect(control.mapTo(&window, QPoint()), control.size()));
}

class WindowsOnScreen : public ::testing::TestWithParam<WindowCase> {
  protected:
    static void SetUpTestSuite() { testing_support::EnsureWindowTestProcess(); }
};

TEST_P(WindowsOnScreen, FrameInsideASmallScreenAndEveryControlReachable) {
    std::unique_ptr<QWidget> window(GetParam().make());
    window->move(300, 200);  // where a remembered place could put it
    const QMargins frame = GuessedFrameMargins(*window);
    FitIntoArea(*window, kSmallScreen, frame);
    // Not shown: showing fits it again into the test platform's own screen.
    // The layout placed for the new size, as a resize event would.
    if (QLayout* layout = window->layout()) {
        layout->invalidate();
        layout->activate();
    }
    const QRect outer(window->pos(), window->size().grownBy(frame));
    EXPECT_TRUE(kSmallScreen.contains(outer)) << outer.x() << "," << outer.y() << " "
                                              << outer.width() << "x" << outer.height();
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window.get()) || control->isWindow() ||
            !(qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control))) {
            continue;
        }
        EXPECT_TRUE(Reachable(*window, *control)) << control->objectName().toStdString();
    }
}

TEST_P(WindowsOnScreen, LayoutUnchangedOnALargeScreen) {
    std::unique_ptr<QWidget> window(GetParam().make());
    window->ensurePolished();
    if (window->layout() != nullptr) {
        window->layout()->activate();  // the main window's menu bar takes its place
    }
    const QSize before = window->size();
    FitIntoArea(*window, kLargeScreen, GuessedFrameMargins(*window));
    EXPECT_EQ(window->findChild<QScrollArea*>(QStringLiteral("screenFitScroll")), nullptr);
    EXPECT_EQ(window->size(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowsOnScreen, ::testing::ValuesIn(kWindows),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace wayfrel
