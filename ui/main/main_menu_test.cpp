// The menu bar, each datum's own shift and what the main window remembers.
#include "ui/main/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "formats/gpx_file.h"
#include "io/settings_store.h"
#include "run/conversion_settings.h"
#include "run/generate_gpx.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/test_application.h"
#include "ui/help/help_host.h"
#include "ui/help/help_window.h"
#include "ui/main/gpx_opening.h"
#include "ui/main/main_window.h"
#include "ui/main/seven_parameter_indicator.h"

namespace wayfrel {
namespace {

using testing_support::FakeDialogs;

// Returns the file's whole contents, or the text "<unreadable>" when it cannot be opened, so a
// comparison against expected bytes fails with a visible value rather than quietly matching an
// empty array.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The ASSERT_TRUE ends only this helper when the open fails, as gtest's fatal assertions return
// from the current function; the calling test goes on and then fails on the missing or unchanged
// content.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Each test gets a fresh MainWindow wired to its own FakeDialogs and starts from no stored
// conversion settings. restart() builds a new window over the same settings file, which is how the
// persistence tests stand for the program's next start.
class MainMenuTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing_support::EnsureWindowTestProcess(); }
    void SetUp() override {
        // If the temporary directory could not be made, every dir.filePath below would point
        // nowhere, so the test stops here instead.
        ASSERT_TRUE(dir.isValid());
        // Removing the stored settings first makes every test a first start;
        // FirstStartIsTheWindowAsBefore and the default shift checks depend on it.
        QFile::remove(ConversionSettingsPath());
        // The fake is hooked in before the window is built, so the window's file choosers and
        // message boxes go to this test's FakeDialogs, whose counters and lists begin empty for
        // each test.
        SetDialogs(&dialogs);
        restart();
    }
    void TearDown() override {
        // Order: the window goes first, then the help window that actionHelp may have created, and
        // only then is the dialog hook cleared; the fake itself is a member and dies with the
        // fixture.
        form.reset();
        // HelpHost::Window() is null when no test asked for help, and deleting a null pointer does
        // nothing.
        delete HelpHost::Window();
        SetDialogs(nullptr);
    }

    // A new main window, as on the program's next start.
    void restart() {
        if (form) {
            // The old window is closed here and destroyed when the new unique_ptr replaces it; the
            // next window then reads back whatever settings the old one left behind.
            form->close();
        }
        form = std::make_unique<MainWindow>();
    }

    // Looks a named child up in the current window. A missing name records a non-fatal failure
    // naming it and returns null, so callers that use the result at once crash; callers that must
    // stop cleanly ASSERT_NE first.
    template <typename T>
    T* child(const char* name) {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString box(const char* name) { return child<QLineEdit>(name)->text(); }
    // Always in the order dx, dy, dz: Text4 is the box the dx error message names.
    QStringList shiftBoxes() { return {box("Text4"), box("Text5"), box("Text6")}; }
    void setShiftBoxes(const QString& dx, const QString& dy, const QString& dz) {
        child<QLineEdit>("Text4")->setText(dx);
        child<QLineEdit>("Text5")->setText(dy);
        child<QLineEdit>("Text6")->setText(dz);
    }
    // click() emits clicked as well as toggled, so the window reacts as to a user's choice;
    // setChecked would emit toggled alone.
    void choose(const char* option) { child<QRadioButton>(option)->click(); }
    QPlainTextEdit* list() { return child<QPlainTextEdit>("Text1"); }
    // Shortcut and key tests need an active window; qWaitForWindowActive waits for the platform to
    // grant it, and the ASSERT ends only this helper when it does not.
    void showActive() {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    FakeDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> form;
};

TEST_F(MainMenuTest, BarSitsAboveTheLayoutWhichKeepsItsPlaces) {
    auto* bar = child<QMenuBar>("menuBar");
    auto* content = child<QWidget>("content");
    ASSERT_TRUE(bar && content);
    form->show();
    EXPECT_EQ(bar->geometry().topLeft(), QPoint(0, 0));
    EXPECT_GT(bar->height(), 0);
    // The content area stays a fixed 713 by 538 directly below the bar; with a bar 20 pixels high,
    // for example, it spans y 20 to 558 and the window is 713 by 558.
    EXPECT_EQ(content->geometry(), QRect(0, bar->height(), 713, 538));
    EXPECT_EQ(form->size(), QSize(713, 538 + bar->height()));
    // Equal minimum and maximum sizes keep the window from being resized, so the fixed geometry
    // above holds.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    // Controls are placed in the layout's area, as before the bar.
    EXPECT_EQ(child<QWidget>("Text1")->parentWidget(), content);
    EXPECT_EQ(child<QWidget>("Text1")->geometry(), QRect(0, 24, 185, 425));
    // mapTo turns Command1's origin into window coordinates, so its expected point is its place in
    // the content area, (328, 496), pushed down by the bar's height.
    EXPECT_EQ(child<QWidget>("Command1")->mapTo(form.get(), QPoint(0, 0)),
              QPoint(328, 496 + bar->height()));
}

TEST_F(MainMenuTest, MenusAndActionsHaveTheirKeys) {
    struct Menu {
        const char* name;
        QString title;
    };
    // The ampersand marks each title's mnemonic letter, which gives Alt+F, Alt+T and Alt+H; the
    // Alt+F test below relies on the first.
    const Menu menus[] = {
        {"menuFile", "文件(&F)"}, {"menuTools", "工具(&T)"}, {"menuHelp", "帮助(&H)"}};
    QStringList barTitles;
    for (QAction* action : child<QMenuBar>("menuBar")->actions()) {
        barTitles << action->text();
    }
    // Comparing the bar's action texts as an ordered list checks the menus' order on the bar, not
    // only their presence.
    EXPECT_EQ(barTitles, QStringList({"文件(&F)", "工具(&T)", "帮助(&H)"}));
    for (const Menu& m : menus) {
        EXPECT_EQ(child<QMenu>(m.name)->title(), m.title);
    }

    struct Item {
        const char* name;
        const char* menu;
        QString text;
        QKeySequence shortcut;
    };
    // A braced {} shortcut is a default, empty QKeySequence, so those rows assert that the action
    // has no shortcut at all.
    const Item items[] = {
        {"actionOpenList", "menuFile", "打开点列表(&O)…", QKeySequence("Ctrl+O")},
        {"actionSaveList", "menuFile", "保存点列表(&L)…", {}},
        {"actionOpenGpx", "menuFile", "打开GPX文件(&G)…", {}},
        {"actionSaveGpx", "menuFile", "保存GPX文件(&S)…", QKeySequence("Ctrl+S")},
        {"actionExportWayBack", "menuFile", "导出换算回的平面坐标(&B)…", {}},
        {"actionQuit", "menuFile", "退出(&X)", {}},
        {"actionCalculator", "menuTools", "计算程序(&C)", {}},
        {"actionCommonPoints", "menuTools", "多点求转换参数(&D)…", {}},
        {"actionMeridianLo", "menuMeridian", "取Lo框的值(&L)", {}},
        {"actionMeridianZone3", "menuMeridian", "自动：3°带(&3)", {}},
        {"actionMeridianZone6", "menuMeridian", "自动：6°带(&6)", {}},
        {"actionZonePrefix", "menuTools", "坐标加带号(&P)", {}},
        {"actionHelp", "menuHelp", "使用说明(&U)", QKeySequence("F1")},
        {"actionAbout", "menuHelp", "关于 Wayfrel(&A)", {}},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        auto* action = child<QAction>(item.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), item.text);
        EXPECT_EQ(action->shortcut(), item.shortcut);
        // The action must sit directly in that menu's own action list; being somewhere in the
        // window is not enough.
        EXPECT_TRUE(child<QMenu>(item.menu)->actions().contains(action));
    }
    // The meridian is one choice of three; the zone number a check item.
    EXPECT_TRUE(child<QAction>("actionMeridianLo")->isChecked());
    // Triggering the 6° zone choice unchecks Lo, which shows the meridian actions behave as one
    // exclusive choice.
    child<QAction>("actionMeridianZone6")->trigger();
    EXPECT_FALSE(child<QAction>("actionMeridianLo")->isChecked());
    EXPECT_TRUE(child<QAction>("actionZonePrefix")->isCheckable());
    EXPECT_FALSE(child<QAction>("actionZonePrefix")->isChecked());
}

TEST_F(MainMenuTest, KeysReachTheMenusAndTheButtonsBehindThem) {
    showActive();
    // Ctrl+S is the save button: after a run it asks for the GPX file name.
    QTest::mouseClick(form->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    // One request for a file name, and its title is the one for saving converted data.
    EXPECT_EQ(dialogs.asks, 1);
    EXPECT_EQ(dialogs.askedTitles.value(0), "另存转换数据文件");
    // Ctrl+O opens a point list, also while the list box has the focus.
    list()->setFocus();
    // The key goes to whichever widget holds the focus, the list box here, which handles many Ctrl
    // keys itself; Ctrl+O must still reach the open action.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.opens, 1);
    // Alt+F opens the file menu.
    QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
    // The menu appears through the event loop, so the test polls for up to two seconds rather than
    // checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return child<QMenu>("menuFile")->isVisible(); }, 2000));
    // Closed so the open popup does not stay up while the actions below are triggered.
    child<QMenu>("menuFile")->close();

    QSignalSpy calculator(form.get(), &MainWindow::calculatorRequested);
    QSignalSpy end(form.get(), &MainWindow::endRequested);
    QSignalSpy commonPoints(form.get(), &MainWindow::commonPointsRequested);
    QSignalSpy transform(form.get(), &MainWindow::transformRequested);
    // Each action is triggered once and each spy must count exactly one emission of its own
    // signal; actionTransform is not among the menu items listed above, only its signal is
    // checked.
    child<QAction>("actionCalculator")->trigger();
    child<QAction>("actionCommonPoints")->trigger();
    child<QAction>("actionTransform")->trigger();
    child<QAction>("actionQuit")->trigger();
    EXPECT_EQ(calculator.count(), 1);
    EXPECT_EQ(commonPoints.count(), 1);
    EXPECT_EQ(transform.count(), 1);
    EXPECT_EQ(end.count(), 1);
}

TEST_F(MainMenuTest, HelpAndAbout) {
    // Help opens a shared window held by HelpHost, which TearDown deletes after every test.
    child<QAction>("actionHelp")->trigger();
    ASSERT_NE(HelpHost::Window(), nullptr);
    EXPECT_TRUE(HelpHost::Window()->isVisible());

    child<QAction>("actionAbout")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QString about = dialogs.messages.front();
    // The About text reaches the fake as a message; it must name the program with its version, Qt
    // and the other libraries, each with its licence.
    for (const char* piece :
         {"Wayfrel 1.1.11", "Qt ", "LGPL", "GeographicLib", "MIT", "Eigen", "MPL"}) {
        EXPECT_TRUE(about.contains(QString::fromUtf8(piece))) << piece;
    }
}

// The GPX files `wayfrel convert` writes from the sample list, opened on their
// own datum with the window's parameters, give the sample list back within the
// six decimals' resolution.
TEST_F(MainMenuTest, OpenedGpxGivesTheSampleListBackOnEachDatum) {
    const struct {
        const char* option;
        const char* fixture;
        const char* datum;
    } cases[] = {{"Option1", "sample-bj54.gpx", "北京54"},
                 {"Option2", "sample-xa80.gpx", "西安80"}};
    // The sample list separates fields with tabs and lines with CR LF; empty pieces, such as the
    // one after the last CR LF, are skipped, leaving the 15 points.
    QStringList sample;
    for (const QString& line :
         QString::fromUtf8(ReadAll(WAYFREL_FIXTURES_DIR "/sample-list.txt")).split("\r\n")) {
        if (!line.isEmpty()) {
            sample << line;
        }
    }
    ASSERT_EQ(sample.size(), 15);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        choose(c.option);
        // nextOpenPath is the file the fake open dialog hands back; an empty one stands for a
        // cancelled dialog, as the malformed-file test shows.
        dialogs.nextOpenPath = QStringLiteral(WAYFREL_FIXTURES_DIR "/") + c.fixture;
        child<QAction>("actionOpenGpx")->trigger();
        // Any message here means the opening failed; joining them with "|" puts every reason into
        // the failure output.
        ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
        // The list box holds name,X,Y separated by commas, while the sample uses tabs, hence the
        // two different splits below.
        const QStringList lines = list()->toPlainText().split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 15);
        for (int i = 0; i < 15; ++i) {
            const QStringList got = lines[i].split(',');
            const QStringList want = sample[i].split('\t');
            ASSERT_EQ(got.size(), 3) << lines[i].toStdString();
            EXPECT_EQ(got[0], want[0]);
            // The 0.15 allowance covers the GPX file's six decimals of a degree, about 0.1 m, as
            // the seven-parameter test notes.
            EXPECT_NEAR(got[1].toDouble(), want[1].toDouble(), 0.15) << lines[i].toStdString();
            EXPECT_NEAR(got[2].toDouble(), want[2].toDouble(), 0.15) << lines[i].toStdString();
        }
        const QString report = child<QPlainTextEdit>("Text2")->toPlainText();
        // The report must give the point counts found, the datum, and the meridian 111° taken from
        // the Lo box's default.
        for (const QString& piece :
             {QStringLiteral("航点 15 个，航线点 15 个，航迹点 0 个"),
              QStringLiteral("与航点重复的航线点 15 个"), QStringLiteral("共 15 个点"),
              QString::fromUtf8(c.datum), QStringLiteral("中央子午线：111°（Lo框）")}) {
            EXPECT_TRUE(report.contains(piece)) << report.toStdString();
        }
    }
}

TEST_F(MainMenuTest, OpenedGpxOnWgs84GivesLatitudesAndLongitudes) {
    // On WGS-84 the list shows B and L in degrees with six decimals, not plane X and Y; the report
    // names WGS-84.
    choose("Option3");
    dialogs.nextOpenPath = QStringLiteral(WAYFREL_FIXTURES_DIR "/sample-bj54.gpx");
    child<QAction>("actionOpenGpx")->trigger();
    const QStringList lines = list()->toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0], "4+01,31.625215,110.339931");
    EXPECT_TRUE(child<QPlainTextEdit>("Text2")->toPlainText().contains("WGS-84"));
}

// Track points without names, on CGCS2000, each on its 6° zone's meridian
// with the zone number in front of Y.
TEST_F(MainMenuTest, OpenedGpxFollowsTheMenusZoneChoice) {
    const QString path = dir.filePath("walk.gpx");
    // The first track point carries an elevation and the second has none, so the second takes H as
    // its height.
    WriteAll(path,
             "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" "
             "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>"
             "<trkpt lat=\"30.5\" lon=\"114.1\"><ele>25</ele></trkpt>"
             "<trkpt lat=\"30.6\" lon=\"114.2\"/></trkseg></trk></gpx>\n");
    choose("Option4");
    // With the automatic 6° zone, longitude 114.1 lies in zone floor(114.1 / 6) + 1 = 20, whose
    // central meridian is 20 × 6 − 3 = 117°, the meridian the report names.
    child<QAction>("actionMeridianZone6")->trigger();
    child<QAction>("actionZonePrefix")->trigger();
    dialogs.nextOpenPath = path;
    child<QAction>("actionOpenGpx")->trigger();
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    // PROJ (gdaltransform to +proj=tmerc +lon_0=117 +x_0=500000 on GRS80's
    // axes), with zone 20 in front of Y; the second point has no ele and takes H.
    EXPECT_EQ(list()->toPlainText(),
              "T1-1,3379120.242,20221545.051\nT1-2,3389970.156,20231426.504\n");
    const QString report = child<QPlainTextEdit>("Text2")->toPlainText();
    EXPECT_TRUE(report.contains(QStringLiteral("航迹点 2 个"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("117°（自动，6°带），Y值前加带号")))
        << report.toStdString();
    EXPECT_TRUE(report.contains("CGCS2000"));
}

// A 1,000,000-point file: after half a second a bar with 取消 appears while
// the window keeps taking events; 取消 stops the reading and the list box
// and the report stay as they were.
TEST_F(MainMenuTest, CancellingALongGpxOpeningLeavesTheListAsItWas) {
    const QString path = dir.filePath("day.gpx");
    {
        // Latitudes run from 31.100000 to 31.899999 and longitudes from 110.200000 to 110.899999
        // as i wraps, and names go from K1 to K1000000.
        QByteArray text =
            "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" "
            "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
        // Reserving about 80 MB once avoids repeated reallocation while the million records are
        // appended.
        text.reserve(80 * 1000000);
        for (int i = 0; i < 1000000; ++i) {
            text += "<wpt lat=\"31." + QByteArray::number(100000 + i % 800000) + "\" lon=\"110." +
                    QByteArray::number(200000 + i % 700000) + "\"><name>K" +
                    QByteArray::number(i + 1) + "</name></wpt>\n";
        }
        text += "</gpx>\n";
        WriteAll(path, text);
    }
    // The window is shown and active so the progress dialog can appear as a visible top-level
    // widget.
    showActive();
    choose("Option1");
    // Contents that must still be there after the cancel.
    list()->setPlainText("A,1,2");
    child<QPlainTextEdit>("Text2")->setPlainText("report before");
    dialogs.nextOpenPath = path;

    // Watches for the bar while the reading runs (the window's own events are
    // served between its pieces), and presses 取消 once it shows.
    bool pressed = false;
    int ticksWhileReading = 0;
    QElapsedTimer sincePress;
    QTimer watch;
    watch.setInterval(10);
    // The timer fires only while the event loop is served, and trigger() below does not return
    // until the opening ends, so any tick during it shows the window took events while reading.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++ticksWhileReading;
        if (pressed) {
            return;
        }
        // The progress dialog is found by type and visibility among the top-level widgets, and its
        // cancel button by its caption.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* bar = qobject_cast<QProgressDialog*>(widget);
            if (bar == nullptr || !bar->isVisible()) {
                continue;
            }
            for (QPushButton* button : bar->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("取消")) {
                    pressed = true;
                    sincePress.start();
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
        }
    });
    watch.start();
    child<QAction>("actionOpenGpx")->trigger();
    // The elapsed time is read before the watch stops and measures from the click to trigger()
    // returning; −1 records that no click happened.
    const qint64 afterPress = pressed ? sincePress.elapsed() : -1;
    watch.stop();

    // Found and clicked from a timer: the window served its events while reading.
    EXPECT_TRUE(pressed) << "no bar with 取消 appeared";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    EXPECT_EQ(list()->toPlainText(), "A,1,2");
    EXPECT_EQ(child<QPlainTextEdit>("Text2")->toPlainText(), "report before");
    // The timing is printed, not asserted, since it depends on the machine.
    std::printf("reading stopped %lld ms after 取消 was pressed; %d timer ticks served\n",
                static_cast<long long>(afterPress), ticksWhileReading);
}

TEST_F(MainMenuTest, UnusableGpxChangesNothingAndSaysWhy) {
    list()->setPlainText("A,1,2");
    dialogs.nextOpenPath = QStringLiteral(WAYFREL_FIXTURES_DIR "/commands/malformed.gpx");
    child<QAction>("actionOpenGpx")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("malformed.gpx"));

    // The file used next is valid, so the only message possible comes from the shift box, named by
    // its parameter and quoted value.
    child<QLineEdit>("Text4")->setText("abc");
    dialogs.nextOpenPath = QStringLiteral(WAYFREL_FIXTURES_DIR "/sample-bj54.gpx");
    child<QAction>("actionOpenGpx")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1], QStringLiteral("参数dx不是数字：“abc”"));

    // An empty path is the fake's cancelled dialog: no message is added and the list stays as it
    // was.
    dialogs.nextOpenPath.clear();  // cancelled
    child<QAction>("actionOpenGpx")->trigger();
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(list()->toPlainText(), "A,1,2");
}

TEST(GpxOpeningText, MeridiansAreWrittenInDegreesMinutesSeconds) {
    EXPECT_EQ(MeridianText(111), QStringLiteral("111°"));
    EXPECT_EQ(MeridianText(111.5), QStringLiteral("111°30′"));
    // 0.504305555555° × 60 = 30.2583 minutes, and 0.2583 × 60 = 15.5 seconds, written to one
    // decimal; zero minutes and seconds are left out, as 111 shows.
    EXPECT_EQ(MeridianText(111.504305555555), QStringLiteral("111°30′15.5″"));
}

TEST_F(MainMenuTest, Cgcs2000OptionFitsTheFrameAndStartsWithoutShift) {
    auto* option = child<QRadioButton>("Option4");
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->text(), "CGCS2000坐标");
    EXPECT_EQ(option->parentWidget(), child<QWidget>("Frame1"));
    EXPECT_TRUE(child<QWidget>("Frame1")->rect().contains(option->geometry()));
    for (const char* other : {"Option1", "Option2", "Option3"}) {
        EXPECT_FALSE(option->geometry().intersects(child<QWidget>(other)->geometry())) << other;
        // Every caption is shown whole.
        auto* button = child<QRadioButton>(other);
        // A width at least the size hint means the caption is shown uncut.
        EXPECT_GE(button->width(), button->sizeHint().width()) << other;
    }
    EXPECT_GE(option->width(), option->sizeHint().width());

    // BJ-54 starts with −6, −110, −48; choosing CGCS2000 shows its own zeros.
    EXPECT_EQ(shiftBoxes(), QStringList({"-6", "-110", "-48"}));
    choose("Option4");
    EXPECT_EQ(shiftBoxes(), QStringList({"0", "0", "0"}));

    // The run converts on CGCS2000 (PROJ's position, as in the GPX tests).
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    // The report holds the GPX text the run made, so a waypoint's converted position can be read
    // from it.
    EXPECT_TRUE(child<QPlainTextEdit>("Text2")->toPlainText().contains(
        "<wpt lat=\"31.625644\" lon=\"110.339454\"><name>4+01<"));
}

TEST_F(MainMenuTest, EachDatumKeepsItsOwnShift) {
    // Each datum keeps its own set: leaving a datum stores the boxes for it, and choosing one
    // loads its set, or its defaults if never edited.
    setShiftBoxes("1", "2", "3");  // BJ-54's
    choose("Option2");
    EXPECT_EQ(shiftBoxes(), QStringList({"-6", "-110", "-48"}));
    setShiftBoxes("4", "5", "6");  // XA-80's
    choose("Option1");
    EXPECT_EQ(shiftBoxes(), QStringList({"1", "2", "3"}));
    choose("Option4");
    EXPECT_EQ(shiftBoxes(), QStringList({"0", "0", "0"}));
    choose("Option2");
    EXPECT_EQ(shiftBoxes(), QStringList({"4", "5", "6"}));
    // WGS-84 uses no shift: the boxes stay with XA-80, and so does an edit.
    choose("Option3");
    EXPECT_EQ(shiftBoxes(), QStringList({"4", "5", "6"}));
    setShiftBoxes("7", "8", "9");
    choose("Option1");
    EXPECT_EQ(shiftBoxes(), QStringList({"1", "2", "3"}));
    choose("Option2");
    EXPECT_EQ(shiftBoxes(), QStringList({"7", "8", "9"}));
}

TEST_F(MainMenuTest, DatumParametersAndMenuChoicesSurviveARestart) {
    setShiftBoxes("1", "2", "3");
    choose("Option4");
    // "1,5" is kept as typed text, comma included, and comes back verbatim after the restart.
    setShiftBoxes("0.5", "-0.25", "1,5");
    choose("Option2");
    setShiftBoxes("4", "5", "6");
    child<QLineEdit>("Text3")->setText("117");
    child<QLineEdit>("Text7")->setText("150");
    child<QAction>("actionMeridianZone3")->trigger();
    child<QAction>("actionZonePrefix")->trigger();
    // Everything checked below comes from what the previous window stored.
    restart();

    EXPECT_TRUE(child<QRadioButton>("Option2")->isChecked());
    EXPECT_EQ(box("Text3"), "117");
    EXPECT_EQ(box("Text7"), "150");
    EXPECT_EQ(shiftBoxes(), QStringList({"4", "5", "6"}));
    EXPECT_TRUE(child<QAction>("actionMeridianZone3")->isChecked());
    EXPECT_TRUE(child<QAction>("actionZonePrefix")->isChecked());
    choose("Option1");
    EXPECT_EQ(shiftBoxes(), QStringList({"1", "2", "3"}));
    choose("Option4");
    EXPECT_EQ(shiftBoxes(), QStringList({"0.5", "-0.25", "1,5"}));

    // WGS-84 comes back with its column header.
    choose("Option3");
    restart();
    EXPECT_TRUE(child<QRadioButton>("Option3")->isChecked());
    EXPECT_EQ(child<QLabel>("Label1")->text(), "编号      B        L");
    // After a restart on WGS-84 the boxes show BJ-54's 1, 2, 3, not the CGCS2000 values shown when
    // WGS-84 was chosen.
    EXPECT_EQ(shiftBoxes(), QStringList({"1", "2", "3"}));
}

TEST_F(MainMenuTest, FirstStartIsTheWindowAsBefore) {
    EXPECT_TRUE(child<QRadioButton>("Option1")->isChecked());
    EXPECT_EQ(box("Text3"), "111");
    EXPECT_EQ(box("Text7"), "2600");
    EXPECT_EQ(shiftBoxes(), QStringList({"-6", "-110", "-48"}));
    EXPECT_TRUE(child<QAction>("actionMeridianLo")->isChecked());
}

TEST_F(MainMenuTest, PointListsOpenAndSaveInBothEncodings) {
    // The list mixes full-width and ASCII commas and must come back character for character, with
    // CR LF turned into the editor's LF.
    const QString chinese = QStringLiteral("点1，3500532，437330\r\n点2,3500386,437366\r\n");
    // A UTF-8 list with a byte-order mark, and the same list in GB18030.
    const QString utf8Path = dir.filePath("list.txt");
    // The byte-order mark goes in front of the UTF-8 bytes; the opened text must not contain it.
    WriteAll(utf8Path, "\xEF\xBB\xBF" + chinese.toUtf8());
    const QString gbkPath = dir.filePath("list.dat");
    WriteAll(gbkPath, QStringEncoder("GB18030").encode(chinese));

    for (const QString& path : {utf8Path, gbkPath}) {
        list()->setPlainText("old");
        dialogs.nextOpenPath = path;
        child<QAction>("actionOpenList")->trigger();
        EXPECT_EQ(list()->toPlainText(), QString(chinese).replace("\r\n", "\n"))
            << path.toStdString();
    }
    // The open dialog's filter offers the three list extensions together.
    EXPECT_TRUE(dialogs.askedFilters.last().contains("*.txt *.csv *.dat"));

    // Saved as UTF-8 (the first entry) with CR LF, and as GBK.
    dialogs.nextPath = dir.filePath("saved.txt");
    child<QAction>("actionSaveList")->trigger();
    // The default save writes UTF-8 with no byte-order mark and CR LF line ends, exactly the
    // original text's bytes.
    EXPECT_EQ(ReadAll(dialogs.nextPath), chinese.toUtf8());
    const QStringList entries = dialogs.askedFilters.last().split(";;");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[1].contains("GBK"));
    dialogs.nextPath = dir.filePath("saved-gbk.csv");
    // Choosing the second filter entry as the fake's answer is what selects the GBK encoding.
    dialogs.nextFilter = entries[1];
    child<QAction>("actionSaveList")->trigger();
    EXPECT_EQ(ReadAll(dialogs.nextPath), QStringEncoder("GB18030").encode(chinese));
    // For these characters the GBK save gives the same bytes as the GB18030 file written above.
    EXPECT_EQ(ReadAll(dialogs.nextPath), ReadAll(gbkPath));

    // And open again, round trip.
    list()->clear();
    dialogs.nextOpenPath = dialogs.nextPath;
    child<QAction>("actionOpenList")->trigger();
    EXPECT_EQ(list()->toPlainText(), QString(chinese).replace("\r\n", "\n"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A CASS coordinate file (name,code,Y,X,H, as `to-plane --format cass`
// writes it) opened with its filter shows as the list's name,X,Y.
TEST_F(MainMenuTest, OpensACassFileWithItsFilter) {
    const QString path = dir.filePath("points.dat");
    // Fields are name, code, Y, X, H; the second row has an empty code... no, a code "ctl" and an
    // empty H, and both rows must still open.
    WriteAll(path, "K1,,37437330.021,3500532.017,2602.476\r\nK2,ctl,437366,3500386,\r\n");
    dialogs.nextOpenPath = path;
    dialogs.nextFilter = QStringLiteral("CASS坐标文件 (*.dat)");
    child<QAction>("actionOpenList")->trigger();
    EXPECT_TRUE(dialogs.askedFilters.last().contains("CASS坐标文件 (*.dat)"));
    // Y and X swap places and code and H are dropped: "K1,,37437330.021,3500532.017,2602.476"
    // becomes "K1,3500532.017,37437330.021".
    EXPECT_EQ(list()->toPlainText(), "K1,3500532.017,37437330.021\nK2,3500386,437366\n");
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A row with three fields is refused, and the message gives the line number and the field
    // count.
    WriteAll(path, "K1,37437330,3500532\r\n");
    child<QAction>("actionOpenList")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("第1行有3个字段"))
        << dialogs.messages[0].toStdString();
}

// A name typed without an extension gets ".txt" (the open dialog's filter then
// shows it); a name with one keeps it.
TEST_F(MainMenuTest, SavedListGetsTxtWhenTheNameHasNoExtension) {
    list()->setPlainText("A,1,2");
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        {"plain", "plain.txt"},
        {"points.csv", "points.csv"},
        {"survey.dat", "survey.dat"},
        {"点列表", "点列表.txt"},
    };
    for (const auto& c : cases) {
        dialogs.nextPath = dir.filePath(QString::fromUtf8(c.typed));
        child<QAction>("actionSaveList")->trigger();
        EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromUtf8(c.written)))) << c.typed;
        // Only where ".txt" was added must the bare name not exist as a file of its own.
        if (std::string_view(c.typed) != c.written) {
            EXPECT_FALSE(QFile::exists(dialogs.nextPath)) << c.typed;
        }
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(MainMenuTest, CancelledOrFailedFileStepsLeaveTheListAndSayWhy) {
    list()->setPlainText("A,1,2");
    // Empty paths cancel both dialogs; neither cancel may touch the list or add a message.
    dialogs.nextOpenPath.clear();
    child<QAction>("actionOpenList")->trigger();
    dialogs.nextPath.clear();
    child<QAction>("actionSaveList")->trigger();
    EXPECT_EQ(list()->toPlainText(), "A,1,2");
    EXPECT_TRUE(dialogs.messages.isEmpty());

    dialogs.nextOpenPath = dir.filePath("missing.txt");
    child<QAction>("actionOpenList")->trigger();
    EXPECT_EQ(list()->toPlainText(), "A,1,2");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("missing.txt"));

    // A folder in the way: the save fails, the old file stays.
    const QString target = dir.filePath("no/such/folder/list.txt");
    dialogs.nextPath = target;
    child<QAction>("actionSaveList")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].contains("list.txt"));
    EXPECT_FALSE(QFile::exists(target));
}

// 打开GPX文件… converts with the window's settings: with seven parameters in
// force the GPX made with them comes back to the list it was made from; with
// only their three translations the same file comes back metres off.
TEST_F(MainMenuTest, OpenedGpxUsesTheSevenParametersInForce) {
    const QString sampleText = QString::fromUtf8(ReadAll(WAYFREL_FIXTURES_DIR "/sample-list.txt"));
    // The Shift holds its datum and seven values; the indicator test shows rx as the fourth and
    // ppm as the seventh.
    const Shift seven{Datum::kBeijing1954, {-15.207, -120.401, -40.595, 1.2, -0.8, 2.1, 3.5}};
    ConversionSettings settings = DefaultConversionSettings();
    settings.solvedShift = seven;
    const GenerateGpxResult made =
        GenerateGpx(GenerateGpxInputFor(sampleText.toStdString(), settings));
    // GenerateGpx returns a variant; holding GenerateGpxOutput means the run succeeded and made a
    // document.
    ASSERT_TRUE(std::holds_alternative<GenerateGpxOutput>(made));
    const QString gpx = dir.filePath("seven.gpx");
    WriteAll(gpx,
             QByteArray::fromStdString(GpxFileBytes(std::get<GenerateGpxOutput>(made).document)));

    // Opens the GPX through the menu and returns the list text together with the largest absolute
    // X or Y difference from the sample list.
    const auto openedOffset = [&] {
        dialogs.nextOpenPath = gpx;
        child<QAction>("actionOpenGpx")->trigger();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
        const QStringList lines = list()->toPlainText().split('\n', Qt::SkipEmptyParts);
        const QStringList sample = sampleText.split("\r\n", Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), sample.size());
        double largest = 0.0;
        for (int i = 0; i < std::min(lines.size(), sample.size()); ++i) {
            const QStringList got = lines[i].split(',');
            const QStringList want = sample[i].split('\t');
            largest = std::max({largest, std::fabs(got[1].toDouble() - want[1].toDouble()),
                                std::fabs(got[2].toDouble() - want[2].toDouble())});
        }
        return std::pair{list()->toPlainText(), largest};
    };

    choose("Option1");
    // applyShift puts the seven parameters in force on BJ-54, the datum just chosen.
    form->applyShift(seven);
    const auto [withSeven, sevenOffset] = openedOffset();
    EXPECT_LT(sevenOffset, 0.15);  // six decimals of a degree: about 0.1 m
    EXPECT_TRUE(child<QPlainTextEdit>("Text2")->toPlainText().contains("rx=1.2″"));

    // Reverting and typing the same three translations leaves the rotations and scale as the only
    // difference between the two openings.
    form->findChild<QPushButton*>("RevertToThree")->click();
    setShiftBoxes("-15.207", "-120.401", "-40.595");
    const auto [withThree, threeOffset] = openedOffset();
    EXPECT_NE(withThree, withSeven);
    // Without the rotations and scale at least one coordinate is more than 5 m off.
    EXPECT_GT(threeOffset, 5.0);
}

// Seven parameters in force are remembered whole: after a restart the strip
// is back with all seven, and 改回三参数 still finds the datum's own three.
TEST_F(MainMenuTest, SevenParametersInForceSurviveARestartWhole) {
    choose("Option1");
    setShiftBoxes("1", "2", "3");
    const Shift seven{Datum::kBeijing1954, {-15.207, -120.401, -40.595, 1.2, -0.8, 2.1, 3.5}};
    form->applyShift(seven);
    choose("Option2");  // leaving BJ-54 must not make the translations its three
    choose("Option1");
    restart();

    EXPECT_TRUE(child<QRadioButton>("Option1")->isChecked());
    auto* indicator = child<SevenParameterIndicator>("SevenParameterIndicator");
    ASSERT_TRUE(indicator->inForce());
    EXPECT_EQ(indicator->inForce()->rx, 1.2);
    EXPECT_EQ(indicator->inForce()->ppm, 3.5);
    EXPECT_TRUE(indicator->isVisibleTo(form.get()));
    EXPECT_TRUE(indicator->text().startsWith("七参数生效（54）：rx 1.2000″"));
    // While the seven are in force the boxes show their three translations.
    EXPECT_EQ(shiftBoxes(), QStringList({"-15.207", "-120.401", "-40.595"}));

    // Another datum and back, another restart: the same.
    choose("Option2");
    restart();
    // On XA-80 nothing is in force: the seven belong to BJ-54 alone.
    EXPECT_FALSE(child<SevenParameterIndicator>("SevenParameterIndicator")->inForce());
    choose("Option1");
    EXPECT_TRUE(child<SevenParameterIndicator>("SevenParameterIndicator")->inForce());
    EXPECT_EQ(shiftBoxes(), QStringList({"-15.207", "-120.401", "-40.595"}));

    form->findChild<QPushButton*>("RevertToThree")->click();
    // Reverting brings back the 1, 2, 3 typed for BJ-54 before the seven were applied, and that
    // choice also survives the restart.
    EXPECT_EQ(shiftBoxes(), QStringList({"1", "2", "3"}));
    restart();
    EXPECT_FALSE(child<SevenParameterIndicator>("SevenParameterIndicator")->inForce());
    EXPECT_EQ(shiftBoxes(), QStringList({"1", "2", "3"}));
}

// Opening a point list or a GPX file over a typed list keeps the typed list
// one Ctrl+Z away.
TEST_F(MainMenuTest, OpeningOverATypedListKeepsItForCtrlZ) {
    showActive();
    const struct {
        const char* action;
        QString path;
    } opens[] = {{"actionOpenList", QStringLiteral(WAYFREL_FIXTURES_DIR "/sample-list.txt")},
                 {"actionOpenGpx", QStringLiteral(WAYFREL_FIXTURES_DIR "/sample-bj54.gpx")}};
    for (const auto& open : opens) {
        SCOPED_TRACE(open.action);
        // setPlainText clears the editor's undo history, so the only undoable steps are the typing
        // and the opening.
        list()->setPlainText(QString());
        list()->setFocus();
        // Typed key by key so the text enters the undo history.
        QTest::keyClicks(list(), "A,3500532,437330");
        dialogs.nextOpenPath = open.path;
        child<QAction>(open.action)->trigger();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
        EXPECT_TRUE(list()->toPlainText().startsWith("4+01"));
        list()->setFocus();
        // One Ctrl+Z must restore the typed list whole, so the opening has to replace the text as
        // a single undoable edit.
        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(list()->toPlainText(), "A,3500532,437330");
        // Ctrl+Y redoes the opening, bringing the opened list back.
        QTest::keyClick(list(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(list()->toPlainText().startsWith("4+01"));
    }
}

}  // namespace
}  // namespace wayfrel
