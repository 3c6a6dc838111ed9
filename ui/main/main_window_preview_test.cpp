// The main window's side of the preview and the KML and CSV exports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <functional>
#include <iterator>
#include <variant>

#include "formats/csv_document.h"
#include "formats/kml_document.h"
#include "run/generate_gpx.h"
#include "run/preview_data.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/test_application.h"
#include "ui/common/dialogs.h"
#include "ui/main/main_window.h"
#include "ui/preview/preview_canvas.h"
#include "ui/preview/preview_window.h"

namespace wayfrel {
namespace {

using testing_support::FakeDialogs;

// Returns a marker on failure, so a comparison fails showing "<unreadable>" instead of matching
// empty content.
std::string ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>";
}

// ExportsTheLastRunAsKmlAndCsv compares the window's exports to this. It holds only while the
// window's starting list and default settings produce the same run as the fixture list.
GenerateGpxOutput SampleRun() {
    std::ifstream file(WAYFREL_FIXTURES_DIR "/sample-list.txt", std::ios::binary);
    GenerateGpxInput input;
    input.listText.assign(std::istreambuf_iterator<char>(file), {});
    // std::get throws if GenerateGpx returns its other alternative, which fails the test.
    return std::get<GenerateGpxOutput>(GenerateGpx(input));
}

// Each test gets fake dialogs and a shown, exposed window, because visibility and keyboard-focus
// checks need a real mapped window. The form is declared last, so it is destroyed first.
class MainWindowPreviewTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing_support::EnsureApplication(); }
    void SetUp() override {
        SetDialogs(&dialogs);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    void TearDown() override { SetDialogs(nullptr); }

    // Command1 is the generate button, so this performs one conversion of the current list.
    void run() { form.findChild<QPushButton*>("Command1")->click(); }
    QLabel* offer() { return form.findChild<QLabel*>("previewLink"); }
    // Returns null while no preview exists; after a close, the window is gone, not just hidden.
    PreviewWindow* preview() { return form.findChild<PreviewWindow*>(); }

    FakeDialogs dialogs;
    QTemporaryDir dir;
    MainWindow form;
};

// Each of the three calls must end in haveRun's message: no preview, and no file dialog asked.
TEST_F(MainWindowPreviewTest, BeforeAnyRunThereIsNothingToShowOrExport) {
    ASSERT_NE(offer(), nullptr);
    EXPECT_FALSE(offer()->isVisible()) << "the window opens as it always has";
    form.showPreview();
    form.exportKml();
    form.exportCsv();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(dialogs.asks, 0);
    EXPECT_EQ(dialogs.messages.size(), 3);
}

// The offer must lie inside its parent's area and overlap no visible sibling.
TEST_F(MainWindowPreviewTest, ARunOffersThePreviewInFreeSpace) {
    QSignalSpy succeeded(&form, &MainWindow::runSucceeded);
    run();
    EXPECT_EQ(succeeded.count(), 1);
    ASSERT_TRUE(offer()->isVisible());
    QWidget* const area = offer()->parentWidget();
    EXPECT_TRUE(area->rect().contains(offer()->geometry()));
    for (QWidget* other : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != offer() && other->isVisible()) {
            EXPECT_FALSE(other->geometry().intersects(offer()->geometry()))
                << other->objectName().toStdString();
        }
    }
    // Emitting the signal directly stands in for a mouse click on the link.
    emit offer()->linkActivated(QStringLiteral("preview"));
    ASSERT_NE(preview(), nullptr);
    preview()->hide();
    // The menu action must show the very window that was hidden; the sample list has 15 points.
    form.findChild<QAction*>("actionPreview")->trigger();  // 工具 → 点位预览, the same window
    EXPECT_TRUE(preview()->isVisible());
    EXPECT_EQ(preview()->canvas().data()->size(), 15u);
}

// The keyboard: Tab from H reaches 点位预览.
TEST_F(MainWindowPreviewTest, TabFromHReachesThePreviewOffer) {
    // A run first, since the offer is hidden and unreachable by Tab before one.
    run();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* h = form.findChild<QLineEdit*>("Text7");
    h->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(h, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), offer());
}

// The preview opened as a user opens it from the keyboard (Tab from H, then
// Return or the space bar on 点位预览) or from the menu closes on Escape
// pressed where the keyboard focus is.
TEST_F(MainWindowPreviewTest, ThePreviewOpenedFromTheMainWindowClosesOnEscape) {
    // Each way must close and delete the preview, so the next iteration opens a fresh window.
    run();
    struct Way {
        const char* name;
        std::function<void()> open;
    };
    auto* h = form.findChild<QLineEdit*>("Text7");
    const auto tabThenPress = [&](Qt::Key key) {
        h->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(h, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), offer());
        QTest::keyClick(offer(), key);
    };
    const Way ways[] = {
        {"Return on the offer", [&] { tabThenPress(Qt::Key_Return); }},
        {"space bar on the offer", [&] { tabThenPress(Qt::Key_Space); }},
        {"工具 → 点位预览", [&] { form.findChild<QAction*>("actionPreview")->trigger(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        way.open();
        QPointer<PreviewWindow> opened = preview();
        ASSERT_NE(opened, nullptr);
        // Active as the window system makes it, not only as Qt asks.
        ASSERT_TRUE(QTest::qWaitFor([] {
            return QApplication::activeWindow() != nullptr &&
                   QApplication::activeWindow()->inherits("wayfrel::PreviewWindow");
        }));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->window(), opened.data());
        // Escape goes to whatever widget holds focus inside the preview, not to the preview window
        // itself.
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_TRUE(opened == nullptr || !opened->isVisible());
        // These two lines run the deferred delete that WA_DeleteOnClose schedules, so the QPointer
        // becomes null.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(opened, nullptr) << "closed, not hidden";
    }
}

TEST_F(MainWindowPreviewTest, DoubleClickingAPointSelectsItsLineInThePointList) {
    run();
    form.showPreview();
    ASSERT_NE(preview(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview()));
    PreviewCanvas& canvas = preview()->canvas();
    // Point index 4 of the sample must select the fifth list line, block 4, in full.
    QTest::mouseDClick(&canvas, Qt::LeftButton, {}, canvas.toScreen(4).toPoint());
    auto* text1 = form.findChild<QPlainTextEdit*>("Text1");
    EXPECT_EQ(text1->textCursor().selectedText(), QStringLiteral("4+05,3499948,437474"));
    EXPECT_EQ(text1->textCursor().blockNumber(), 4);

    // A later run with another list shows its points in the open preview.
    text1->setPlainText(QStringLiteral("A,3500532,437330\nB,3500386,437366\n"));
    run();
    EXPECT_EQ(preview()->canvas().data()->size(), 2u);
    form.showPreview();
    EXPECT_EQ(form.findChildren<PreviewWindow*>().size(), 1);
}

// KML and CSV must equal, byte for byte, what the fixture run gives, and the dialogs must be asked
// with these titles and filters.
TEST_F(MainWindowPreviewTest, ExportsTheLastRunAsKmlAndCsv) {
    run();
    const GenerateGpxOutput sample = SampleRun();

    // Through the menu items, as the user reaches them.
    dialogs.nextPath = dir.filePath("points.kml");
    form.findChild<QAction*>("actionExportKml")->trigger();
    EXPECT_EQ(ReadAll(dialogs.nextPath), KmlDocument(sample));
    dialogs.nextPath = dir.filePath("points.csv");
    form.findChild<QAction*>("actionExportCsv")->trigger();
    EXPECT_EQ(ReadAll(dialogs.nextPath), CsvDocument(sample));
    EXPECT_EQ(dialogs.askedTitles,
              QStringList({QStringLiteral("导出KML文件"), QStringLiteral("导出CSV文件")}));
    EXPECT_EQ(dialogs.askedFilters,
              QStringList({QStringLiteral("KML文件 (*.kml)"), QStringLiteral("CSV文件 (*.csv)")}));

    // The folder does not exist, so the atomic write fails and exactly one message reports it.
    dialogs.nextPath = dir.filePath("no/such/folder/points.kml");
    form.exportKml();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_THAT(dialogs.messages.front().toStdString(), testing::HasSubstr("无法保存文件"));
}

TEST_F(MainWindowPreviewTest, ExportsAShapefileThatOgrinfoReadsBack) {
    run();
    dialogs.nextPath = dir.filePath("points.shp");
    dialogs.nextFilter = QStringLiteral("Shapefile，GBK编码，供旧版CAD和GIS程序 (*.shp)");
    form.findChild<QAction*>("actionExportGis")->trigger();
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    EXPECT_EQ(dialogs.askedTitles.last(), QStringLiteral("导出GIS、CAD、Excel文件"));
    EXPECT_EQ(ReadAll(dir.filePath("points.cpg")), "CP936");

    QProcess ogrinfo;
    ogrinfo.start(QStringLiteral("ogrinfo"),
                  {QStringLiteral("-ro"), QStringLiteral("-al"), dir.filePath("points.shp")});
    ASSERT_TRUE(ogrinfo.waitForFinished(60000));
    const std::string listing = ogrinfo.readAllStandardOutput().toStdString();
    EXPECT_THAT(listing, testing::HasSubstr("Feature Count: 15"));
    EXPECT_THAT(listing, testing::HasSubstr("WGS 84"));
    EXPECT_THAT(listing, testing::HasSubstr("name (String) = 4+01"));
    EXPECT_THAT(listing, testing::HasSubstr("POINT Z (110.339931 31.625215 2600)"));  // with H
    // The route as its own file set.
    EXPECT_TRUE(QFile::exists(dir.filePath("points_line.shp")));
}

// The filter text selects the GPX 1.1 format. The checks cover a waypoint symbol, the system
// description and the bounds.
TEST_F(MainWindowPreviewTest, SavesThePresentDayGpxWhenChosen) {
    run();
    dialogs.nextPath = dir.filePath("modern.gpx");
    dialogs.nextFilter =
        QStringLiteral("转换数据，GPX 1.1新格式：实际范围、写入时间、高程、坐标系 (*.gpx)");
    form.findChild<QPushButton*>("Command2")->click();
    const std::string saved = ReadAll(dialogs.nextPath);
    EXPECT_THAT(saved, testing::HasSubstr("<sym>Waypoint</sym>"));
    EXPECT_THAT(saved, testing::HasSubstr("<desc>北京54（Beijing-1954）"));
    EXPECT_THAT(saved, testing::HasSubstr("<bounds minlat=\"31.609043\""));
}

}  // namespace
}  // namespace wayfrel
