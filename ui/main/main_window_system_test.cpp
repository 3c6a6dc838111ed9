// The main window's choice of coordinate system: a saved system chosen,
// converted with, edited and remembered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "geodesy/transformation.h"
#include "io/saved_store.h"
#include "io/settings_store.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/test_application.h"
#include "text/system_spelling.h"
#include "ui/common/box_text.h"
#include "ui/main/gpx_opening.h"
#include "ui/main/main_window.h"
#include "ui/transform/system_choice.h"
#include "ui/transform/system_editor.h"

namespace wayfrel {
namespace {

using ::testing::HasSubstr;
using testing_support::FakeDialogs;

// Reads a fixture and drops its first three bytes (the byte-order mark) and last two (the final CR
// LF), so a 100-byte file gives 95 bytes. The file must hold at least those five bytes. A file
// that cannot be opened gives "<unreadable>", which matches no document, so the comparison fails
// and shows why.
std::string FixtureDocument(const char* name) {
    QFile file(QStringLiteral(WAYFREL_FIXTURES_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return "<unreadable>";
    }
    const std::string bytes = file.readAll().toStdString();
    return bytes.substr(3, bytes.size() - 3 - 2);  // no byte-order mark, no final CR LF
}

// Builds a waypoint's opening tag with six decimals, the form the output box is expected to use:
// Wpt(30.5, 114.25) gives <wpt lat="30.500000" lon="114.250000">. A whole-string match then checks
// latitude and longitude together.
std::string Wpt(double latitude, double longitude) {
    char text[80];
    std::snprintf(text, sizeof text, "<wpt lat=\"%.6f\" lon=\"%.6f\">", latitude, longitude);
    return text;
}

// Each test gets a new MainWindow. The fake dialogs are installed in SetUp, after the window is
// built, and removed in TearDown. Saved conversion settings are deleted after every test.
class MainWindowSystemTest : public ::testing::Test {
  protected:
    // The window process setup runs once for the whole suite, before any fixture builds its
    // window.
    static void SetUpTestSuite() { testing_support::EnsureWindowTestProcess(); }
    void SetUp() override { SetDialogs(&dialogs); }
    void TearDown() override {
        SetDialogs(nullptr);
        // Without this, a system remembered by one test would be the starting choice of the next
        // test's window.
        QFile::remove(ConversionSettingsPath());  // the next window starts from the defaults
    }

    // Finds a widget by object name. A missing one is a non-fatal failure that names it, and the
    // caller gets null.
    template <typename T>
    T* child(const char* name) {
        T* widget = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QComboBox* systems() { return child<QComboBox>("systemCombo"); }
    // findText gives -1 when the name is not listed. ASSERT_GE then returns from this helper only;
    // the test goes on and fails on its later checks.
    void choose(const QString& name) {
        const int index = systems()->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        systems()->setCurrentIndex(index);
    }
    // Reads the output box with every line end written as CR LF, the form the fixtures are
    // compared in.
    std::string output() { return BoxTextCrLf(*child<QPlainTextEdit>("Text2")); }

    // Declared before the form, so it is destroyed after the window that may still call it.
    FakeDialogs dialogs;
    MainWindow form;
};

// Index 0 is the built-in choice, and no saved system is in force. Its run must give the same
// document as the plain BJ-54 sample.
TEST_F(MainWindowSystemTest, BuiltInChoiceConvertsAsTheOptionsAndLoSay) {
    EXPECT_EQ(systems()->currentIndex(), 0);
    EXPECT_FALSE(form.settings().system.has_value());
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_EQ(output(), FixtureDocument("sample-bj54.gpx"));
}

TEST_F(MainWindowSystemTest, SavedSystemIsChosenConvertedWithAndRemembered) {
    // The built-in BJ-54 on Lo 111 spelled as a saved system: the same GPX.
    SaveSystem({"旧档案54", ParseSystemSpelling("bj54:lo=111,dx=-6,dy=-110,dz=-48")});
    // A city grid: its own meridian, false northing and projection height.
    const CoordinateSystem city = ParseSystemSpelling("cgcs2000:lo=114,fn=-3000000,h0=2000");
    // Both systems are stored before reload(), which refills the combo box from the saved store so
    // that choose() can find them.
    SaveSystem({"城建坐标", city});
    // Called only for its presence check inside child().
    child<QPushButton>("systemEditButton");  // present beside the choice
    form.findChild<SystemChoice*>()->reload();

    choose(QStringLiteral("旧档案54"));
    ASSERT_TRUE(form.settings().system.has_value());
    EXPECT_EQ(form.settings().system->name, "旧档案54");
    // The built-in controls step aside; H stays the points' height.
    for (const char* name : {"Option1", "Option2", "Option3", "Option4"}) {
        EXPECT_FALSE(child<QRadioButton>(name)->isEnabled()) << name;
    }
    // Lo, dx, dy and dz belong to the built-in datums, so they are disabled while a saved system
    // is chosen.
    for (const char* name : {"Text3", "Text4", "Text5", "Text6"}) {
        EXPECT_FALSE(child<QLineEdit>(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(child<QLineEdit>("Text7")->isEnabled());
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    // Joining the messages shows any unexpected dialog text in the failure output.
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'\n').toStdString();
    EXPECT_EQ(output(), FixtureDocument("sample-bj54.gpx"));

    // The city grid: each point where the system's own chain puts it.
    choose(QStringLiteral("城建坐标"));
    child<QPlainTextEdit>("Text1")->setPlainText(
        QStringLiteral("K1,500123.456,438765.432\nK2,501000,440000"));
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'\n').toStdString();
    // The expected positions come from the chosen system's own chain to WGS-84. The height 2600 is
    // H's default in Text7, which stays in use with a saved system.
    const Transformer toWgs84({{}, city, StandardSystem(Datum::kWgs84), {}, {}});
    const std::string document = output();
    // Each typed point's converted latitude and longitude must appear as a waypoint tag somewhere
    // in the document.
    for (const auto& [x, y] : {std::pair{500123.456, 438765.432}, std::pair{501000.0, 440000.0}}) {
        const SystemPoint wgs = toWgs84.Convert({x, y, 2600.0});
        EXPECT_THAT(document, HasSubstr(Wpt(wgs.x, wgs.y)));
    }

    // Remembered by name (and spelling), read back as the same system.
    const ConversionSettings now = form.settings();
    // The settings text stores the system by name. Loading it back must give a system that prints
    // to the same spelling.
    EXPECT_THAT(ConversionSettingsText(now), HasSubstr("system=\"城建坐标\""));
    ASSERT_TRUE(SaveConversionSettings(now));
    const ConversionSettings back = LoadConversionSettings();
    ASSERT_TRUE(back.system.has_value());
    EXPECT_EQ(back.system->name, "城建坐标");
    EXPECT_EQ(PrintSystemSpelling(*back.system), PrintSystemSpelling(city));
    // A new window reads the saved settings when it is built and starts on the remembered system.
    MainWindow reopened;
    EXPECT_EQ(reopened.findChild<QComboBox*>("systemCombo")->currentText(),
              QStringLiteral("城建坐标"));

    // A solved shift applied from 多点求转换参数 brings the built-in systems back.
    form.applyShift(Shift{Datum::kBeijing1954, {-6, -110, -48, 0, 0, 0, 0}});
    EXPECT_EQ(systems()->currentIndex(), 0);
    EXPECT_TRUE(child<QRadioButton>("Option1")->isEnabled());
}

TEST_F(MainWindowSystemTest, EditorMakesANewSystemTheChoice) {
    // The button opens the editor without a modal loop, so the test can fill its fields and accept
    // it directly.
    QTest::mouseClick(child<QPushButton>("systemEditButton"), Qt::LeftButton);
    SystemEditor* editor = form.findChild<SystemChoice*>()->editor();
    ASSERT_NE(editor, nullptr);  // open, and nothing blocks
    editor->findChild<QLineEdit*>("nameEdit")->setText(QStringLiteral("测区独立坐标"));
    editor->findChild<QLineEdit*>("loEdit")->setText(QStringLiteral("113.3"));
    editor->findChild<QLineEdit*>("k0Edit")->setText(QStringLiteral("0.9999"));
    editor->findChild<QLineEdit*>("h0Edit")->setText(QStringLiteral("600"));
    editor->acceptFields();
    // Accepting the editor saves the new system, selects it and puts it into the settings. The k0
    // and h0 typed as text must come back as exactly the same doubles.
    EXPECT_EQ(systems()->currentText(), QStringLiteral("测区独立坐标"));
    ASSERT_TRUE(form.settings().system.has_value());
    EXPECT_EQ(form.settings().system->projection->k0, 0.9999);
    EXPECT_EQ(form.settings().system->projection->projectionHeight, 600.0);
    EXPECT_EQ(LoadSavedSystem("测区独立坐标").system.projection->k0, 0.9999);
    EXPECT_FALSE(child<QRadioButton>("Option1")->isEnabled());
    // Going back to index 0 enables the built-in controls again.
    systems()->setCurrentIndex(0);
    EXPECT_TRUE(child<QRadioButton>("Option1")->isEnabled());
}

// Under the H box, the height H and the list's heights are: the ellipsoidal
// height on the built-in datums and on a system without a height model, the
// normal height with a geoid model or a local height fit in force.
TEST_F(MainWindowSystemTest, HeightKindFollowsTheSystemInForce) {
    QLabel* kind = child<QLabel>("heightKindLabel");
    ASSERT_NE(kind, nullptr);
    form.show();
    EXPECT_TRUE(kind->isVisible());
    EXPECT_EQ(kind->text(), QStringLiteral("大地高"));
    // A geoid model in the spelling makes H and the list's heights normal heights; the same zone
    // without one gives ellipsoidal heights.
    CoordinateSystem normal = ParseSystemSpelling("cgcs2000:zone3=38,geoid=egm96");
    normal.name = "带高程异常";
    form.applySystem(normal);
    EXPECT_EQ(kind->text(), QStringLiteral("正常高"));
    CoordinateSystem plain = ParseSystemSpelling("cgcs2000:zone3=38");
    plain.name = "不带";
    form.applySystem(plain);
    EXPECT_EQ(kind->text(), QStringLiteral("大地高"));

    // A transformation from WGS-84 to a local zone with no height model keeps ellipsoidal heights.
    Transformation site{
        {}, StandardSystem(Datum::kWgs84), ParseSystemSpelling("cgcs2000:zone3=38"), {}, {}};
    ASSERT_TRUE(form.applyTransformation(site));
    EXPECT_EQ(kind->text(), QStringLiteral("大地高"));
    // Giving the local system a geoid switches the label to normal heights.
    site.local.geoid.spelling = "egm96";  // remove-restore: the local grid's heights
    ASSERT_TRUE(form.applyTransformation(site));
    EXPECT_EQ(kind->text(), QStringLiteral("正常高"));

    // A shift on the built-in datum brings the label back to ellipsoidal height.
    form.applyShift(Shift{Datum::kBeijing1954, {-6, -110, -48, 0, 0, 0, 0}});
    EXPECT_EQ(kind->text(), QStringLiteral("大地高"));
}

TEST(SavedSystemWayBackTest, GpxPointsComeBackInTheSavedSystemsOwnForm) {
    // A plain TEST gets no fixture, so it sets up the window process itself.
    testing_support::EnsureWindowTestProcess();
    ConversionSettings settings = DefaultConversionSettings();
    settings.system = ParseSystemSpelling("cgcs2000:lo=114,k0=0.9999,fn=-3000000,h0=600");
    settings.system->name = "城建坐标";
    // Point A has an elevation of 120. Point B has none.
    const QByteArray gpx =
        "<?xml version=\"1.0\"?><gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
        "<wpt lat=\"31.5\" lon=\"114.2\"><ele>120</ele><name>A</name></wpt>"
        "<wpt lat=\"31.6\" lon=\"113.9\"><name>B</name></wpt></gpx>";
    const GpxOpening opening = OpenGpxForList(gpx, QStringLiteral("t.gpx"), settings);
    ASSERT_TRUE(opening.error.isEmpty()) << opening.error.toStdString();
    // The expected list line is A's WGS-84 position carried into the saved system, written with
    // three decimals and a CR LF. For example, if x were 3495000.1234 it would read
    // "A,3495000.123,...\r\n".
    const Transformer toSystem({{}, StandardSystem(Datum::kWgs84), *settings.system, {}, {}});
    const SystemPoint a = toSystem.Convert({31.5, 114.2, 120.0});
    char expected[80];
    std::snprintf(expected, sizeof expected, "A,%.3f,%.3f\r\n", a.x, a.y);
    EXPECT_TRUE(opening.listText.startsWith(QString::fromLatin1(expected)))
        << opening.listText.toStdString();
    // The report names the system the points were converted into and says their heights are
    // ellipsoidal.
    EXPECT_TRUE(opening.report.contains(QStringLiteral("坐标系：城建坐标")))
        << opening.report.toStdString();
    EXPECT_TRUE(opening.report.contains(QStringLiteral("换算回的点的高程为大地高")))
        << opening.report.toStdString();
}

}  // namespace
}  // namespace wayfrel
