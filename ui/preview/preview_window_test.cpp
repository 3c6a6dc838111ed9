/*
 * Tests a shown 720×600 PreviewWindow with runs built from the sample list fixture. They check
 * where points land and their dot colours, how far points are listed, fitting, zoom by wheel and
 * pinch, double-click and hover details, and export. FakeDialogs is installed before each test so
 * that save dialogs return a preset path and messages are recorded, and it is removed afterwards.
 * PointsInside and ColourAt read the canvas through toScreen and a grabbed image.
 */
#include "preview_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/fake_dialogs.h"
#include "tests/support/test_application.h"
#include "ui/preview/preview_canvas.h"
#include "run/preview_data.h"

namespace wayfrel {
namespace {

using testing_support::FakeDialogs;

std::string SampleList() {
    std::ifstream file(WAYFREL_FIXTURES_DIR "/sample-list.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// GenerateGpx must succeed: a failed run is recorded by EXPECT_TRUE, and std::get then throws.
std::shared_ptr<const GenerateGpxOutput> RunOf(std::string list) {
    GenerateGpxInput input;
    input.listText = std::move(list);
    GenerateGpxResult result = GenerateGpx(input);
    EXPECT_TRUE(std::holds_alternative<GenerateGpxOutput>(result));
    return std::make_shared<const GenerateGpxOutput>(
        std::get<GenerateGpxOutput>(std::move(result)));
}

// The sample list with point 4+07 (line 7) typed 50 km further north.
std::string SampleWithOneMoved() {
    std::string list = SampleList();
    // 3549656 − 3499656 = 50,000 m. Replacing exactly seven characters keeps every other byte and
    // line in place.
    const std::size_t at = list.find("3499656");
    EXPECT_NE(at, std::string::npos);
    list.replace(at, 7, "3549656");
    return list;
}

class PreviewWindowTest : public ::testing::Test {
  protected:
    // One application for the whole suite, made before any widget.
    static void SetUpTestSuite() { testing_support::EnsureApplication(); }
    void SetUp() override {
        SetDialogs(&dialogs);
        window.resize(720, 600);
        window.show();
        // Waiting for exposure gives the canvas its laid-out size, on which fitAll and toScreen
        // depend.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { SetDialogs(nullptr); }

    // How many of the points are drawn inside the plot.
    int PointsInside() {
        // Inset by 2 px, so a point on the very edge does not count as inside.
        const QRectF view = QRectF(window.canvas().rect()).adjusted(2, 2, -2, -2);
        int inside = 0;
        for (std::size_t i = 0; i < window.canvas().data()->size(); ++i) {
            inside += view.contains(window.canvas().toScreen(i)) ? 1 : 0;
        }
        return inside;
    }

    QColor ColourAt(QPointF position) {
        // grab renders the widget through its paint event, so the colour is what paintEvent drew.
        return window.canvas().grab().toImage().pixelColor(position.toPoint());
    }

    FakeDialogs dialogs;
    PreviewWindow window;
};

TEST_F(PreviewWindowTest, TheSampleListsFifteenPointsAreDrawnInsideTheViewNoneFar) {
    window.setRun(RunOf(SampleList()));
    ASSERT_EQ(window.canvas().data()->size(), 15u);
    EXPECT_EQ(PointsInside(), 15);
    EXPECT_TRUE(window.canvas().data()->farPoints().empty());
    EXPECT_FALSE(window.findChild<QListWidget*>("farList")->isVisible());
    // True scale: the 1.9 km line fills most of the 600-odd pixels.
    const QPointF first = window.canvas().toScreen(0);
    const QPointF last = window.canvas().toScreen(14);
    // The screen distance divided by the scale must equal the ground distance between the first
    // and last points' typed coordinates, to within 1e-6 m.
    EXPECT_NEAR(std::hypot(last.x() - first.x(), last.y() - first.y()) / window.canvas().scale(),
                std::hypot(3500532.0 - 3498736.0, 437330.0 - 437780.0), 1e-6);
    EXPECT_LT(last.y(), window.canvas().height()) << "north is up";
    EXPECT_GT(last.y(), first.y()) << "4+15 lies south of 4+01";
    // Point 3 must show the blue ordinary dot.
    const QColor dot = ColourAt(window.canvas().toScreen(3));
    EXPECT_GT(dot.blue(), 150);
    EXPECT_LT(dot.red(), 100);
}

TEST_F(PreviewWindowTest, APointMoved50KmIsRedAndListedWithItsLine) {
    window.setRun(RunOf(SampleWithOneMoved()));
    EXPECT_EQ(window.canvas().data()->farPoints(), (std::vector<std::size_t>{6}));
    EXPECT_EQ(PointsInside(), 15);

    const QColor far = ColourAt(window.canvas().toScreen(6));
    EXPECT_GT(far.red(), 200);
    EXPECT_LT(far.green(), 60);
    EXPECT_LT(far.blue(), 60);

    auto* list = window.findChild<QListWidget*>("farList");
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("第7行  4+07"));

    QSignalSpy activated(&window, &PreviewWindow::lineActivated);
    // Emitting the list's signal directly stands in for a user's double-click.
    emit list->itemDoubleClicked(list->item(0));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.front().front().toInt(), 7);
}

TEST_F(PreviewWindowTest, FitAllBringsBackEveryPointAfterZoomAndPan) {
    window.setRun(RunOf(SampleWithOneMoved()));
    PreviewCanvas& canvas = window.canvas();
    // A 50-fold zoom about the first point, then a drag of 200 px right and 150 px down, pushes
    // some points out of view.
    canvas.zoomAt(canvas.toScreen(0), 50.0);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&canvas, QPoint(300, 250));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(300, 250));
    EXPECT_LT(PointsInside(), 15);

    window.findChild<QPushButton*>("fitButton")->click();
    EXPECT_EQ(PointsInside(), 15);
}

TEST_F(PreviewWindowTest, TheWheelAndAPinchZoomAboutThePointer) {
    window.setRun(RunOf(SampleList()));
    PreviewCanvas& canvas = window.canvas();
    const QPointF anchor = canvas.toScreen(4);
    const double before = canvas.scale();
    // A delta of 240 is two notches: 1.2² = 1.44, and point 4 must stay under the pointer.
    QWheelEvent wheel(anchor, canvas.mapToGlobal(anchor), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &wheel);
    EXPECT_NEAR(canvas.scale() / before, 1.44, 1e-9);
    EXPECT_NEAR(canvas.toScreen(4).x(), anchor.x(), 1e-6);
    EXPECT_NEAR(canvas.toScreen(4).y(), anchor.y(), 1e-6);

    // A touchpad pinch spreading by half as much again.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                              anchor, anchor, canvas.mapToGlobal(anchor), 0.5, QPointF());
    QApplication::sendEvent(&canvas, &pinch);
    EXPECT_NEAR(canvas.scale() / before, 1.44 * 1.5, 1e-9);
    EXPECT_NEAR(canvas.toScreen(4).x(), anchor.x(), 1e-6);
}

TEST_F(PreviewWindowTest, DoubleClickingAPointEmitsItsLineAndHoverTellsAboutIt) {
    window.setRun(RunOf(SampleList()));
    QSignalSpy activated(&window, &PreviewWindow::lineActivated);
    const QPoint onPoint = window.canvas().toScreen(9).toPoint();
    QTest::mouseDClick(&window.canvas(), Qt::LeftButton, {}, onPoint);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.front().front().toInt(), 10);

    // Nothing lies within kPickRadius of (3, 3), so no signal is sent.
    QTest::mouseDClick(&window.canvas(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(activated.count(), 1) << "nothing there";

    // The sample list is plane input, so the details show X and Y as typed.
    EXPECT_EQ(PointDetails(*window.canvas().data(), 9),
              QStringLiteral("4+10\n第10行\nX 3499218.000  Y 437654.000\n"
                             "纬度 31.613383  经度 110.343429"));
}

TEST_F(PreviewWindowTest, ExportsThePictureAsPngAndSvg) {
    window.setRun(RunOf(SampleWithOneMoved()));
    QTemporaryDir dir;
    // FakeDialogs returns nextPath as the chosen file.
    dialogs.nextPath = dir.filePath("preview.png");
    window.exportPng();
    QImage png(dialogs.nextPath);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), window.canvas().size());
    // The exported pixel at the far point matches the pixel on screen, because export and paint
    // share render.
    EXPECT_EQ(png.pixelColor(window.canvas().toScreen(6).toPoint()),
              window.canvas().grab().toImage().pixelColor(window.canvas().toScreen(6).toPoint()));

    if (PreviewCanWriteSvg()) {
        dialogs.nextPath = dir.filePath("preview.svg");
        window.exportSvg();
        QFile svg(dialogs.nextPath);
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
        const QByteArray bytes = svg.readAll();
        EXPECT_TRUE(bytes.contains("<svg"));
        // The far point's name is written into the SVG as text.
        EXPECT_TRUE(bytes.contains("4+07"));
    }

    // An empty path counts as a cancel: a dialog is still asked, but nothing is written and no
    // message is shown. That makes 3 asks with SVG (PNG, SVG, PNG) or 2 without.
    dialogs.nextPath.clear();
    window.exportPng();
    EXPECT_EQ(dialogs.asks, PreviewCanWriteSvg() ? 3 : 2);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

}  // namespace
}  // namespace wayfrel
