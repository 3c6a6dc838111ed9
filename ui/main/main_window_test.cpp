/*
 * Drives the main window through its widgets the way a user would: layout and captions, focus and
 * tab order, the heading that follows the datum buttons, runs that fill the output box or the
 * hidden holder, saving to exact bytes, refusing to save a stale document, reading the parameter
 * boxes, dropped list files and the two request signals. Each test gets a new window, fake dialogs
 * and a temporary folder. The fake dialogs record messages, titles, filters and folders, and a
 * save dialog returns nextPath; an empty path acts as a cancel. Saved bytes are compared with
 * fixture files or built from the holder's text.
 */
#include "ui/main/main_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <variant>

#include "run/generate_gpx.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/line_edit_room.h"
#include "tests/support/test_application.h"
#include "ui/common/dialogs.h"
#include "ui/main/output_box.h"
#include "ui/main/start_texts.h"
#include "ui/main/text_holder.h"

// Readable failure output for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace wayfrel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::FakeDialogs;

// The UTF-8 byte-order mark, expected at the start of every saved file.
const std::string kBom = "\xEF\xBB\xBF";
// The text the output box shows in place of a document whose list has more than 381 points.
const std::string kWarning = "注意：数据量大于380个，text显示不出，请直接保存gpx文件，不影响结果！";
// Label1's heading: the first for plane X/Y lists, the second for latitude/longitude lists.
const QString kHeaderXY = QStringLiteral("编号      X        Y");
const QString kHeaderBL = QStringLiteral("编号      B        L");

// "<unreadable>" stands for "no such file", which is how tests see that a save wrote nothing.
std::string ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "<unreadable>";
    }
    return file.readAll().toStdString();
}

std::string FixtureBytes(const char* name) {
    return ReadBytes(QStringLiteral(WAYFREL_FIXTURES_DIR "/") + QString::fromLatin1(name));
}

// The document of the fixture: without its byte-order mark and final CR LF.
std::string FixtureDocument(const char* name) {
    const std::string bytes = FixtureBytes(name);
    // With a 100-byte fixture this keeps bytes 3 to 97: no mark at the front and no CR LF at the
    // end.
    return bytes.substr(kBom.size(), bytes.size() - kBom.size() - 2);
}

// Counts occurrences that do not overlap, because each search starts past the last match:
// Count("aaaa", "aa") is 2.
std::size_t Count(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + piece.size())) {
        ++n;
    }
    return n;
}

// A text with every line end (CR LF, LF or a lone CR) written as CR LF.
std::string CrLf(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

// n identical WGS-84 points named P1 to Pn, each line ended by CR LF, the last one included. Used
// to push a list past the output box's 381-point limit.
QString WgsList(int points) {
    QString list;
    for (int i = 1; i <= points; ++i) {
        list += QStringLiteral("P%1,30.5,114.25\r\n").arg(i);
    }
    return list;
}

class MainWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing_support::EnsureWindowTestProcess(); }
    // If the temporary folder cannot be made, the ASSERT stops the test before anything tries to
    // save into it.
    void SetUp() override {
        SetDialogs(&dialogs);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { SetDialogs(nullptr); }

    template <typename T>
    T* child(const char* name) {
        T* widget = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QPlainTextEdit* box(const char* name) { return child<QPlainTextEdit>(name); }
    TextHolder* holder() { return child<TextHolder>("RichTextBox1"); }
    std::string text(const char* name) { return BoxTextCrLf(*box(name)); }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }

    // Waits until the window is active, because focus and tab checks mean nothing in an inactive
    // window.
    void showActive() {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Points the fake save dialog at a file in the temporary folder and presses the save button.
    // The result is the written bytes, or "<unreadable>" if no file was made. nextPath stays set
    // for later saves.
    std::string saveTo(const QString& name) {
        dialogs.nextPath = dir.filePath(name);
        click("Command2");
        return ReadBytes(dialogs.nextPath);
    }

    // Members are destroyed in reverse order, so the window goes before the folder and the dialogs
    // it uses.
    FakeDialogs dialogs;
    QTemporaryDir dir;
    MainWindow form;
};

TEST_F(MainWindowTest, OpensWithTheLayoutCaptionsAndDefaults) {
    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_EQ(form.windowTitle(), "Wayfrel 1.1.11");
    // 10695 × 8070 twips below the menu bar.
    EXPECT_EQ(child<QWidget>("Text1")->parentWidget()->size(), QSize(713, 538));
    // Equal minimum and maximum sizes make the window fixed in size.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowIcon().isNull());

    struct Control {
        const char* name;
        QRect twips;
        QString caption;
        QString tip;
    };
    // Rectangles are in twips. The option buttons are placed inside Frame1 and Command4 inside
    // Frame2, as checked below.
    const Control controls[] = {
        {"Command1", {4920, 7440, 1575, 615}, "生成GPX文件", ""},
        {"Command2", {7080, 7440, 1575, 615}, "保存GPX文件", ""},
        {"Command3", {9240, 7440, 1455, 615}, "结    束", ""},
        {"Text1",
         {0, 360, 2775, 6375},
         "",
         "输入平面坐标（54、80或2000）时，Y值可以带带号（如37437330），也可以不带"},
        {"Label1", {120, 120, 1935, 255}, kHeaderXY, ""},
        {"Frame1", {4920, 6780, 5775, 615}, "选择坐标系", ""},
        {"Option3", {1290, 240, 1410, 255}, "WGS-84坐标", ""},
        {"Option1", {60, 240, 1200, 255}, "BJ-54坐标", ""},
        {"Label2", {2160, 6975, 375, 255}, "Lo", ""},
        {"Label3", {3600, 6840, 375, 255}, "dx", "参数和GPS一致"},
        {"Label4", {3600, 7200, 375, 255}, "dy", "参数和GPS一致"},
        {"Label5", {3600, 7560, 375, 255}, "dz", "参数和GPS一致"},
        {"Text3", {2640, 6960, 615, 270}, "111", "Lo取值范围0～180"},
        {"Text4", {4080, 6840, 615, 270}, "-6", ""},
        {"Text5", {4080, 7200, 615, 270}, "-110", ""},
        {"Text6", {4080, 7560, 615, 270}, "-48", ""},
        {"Option2", {2730, 240, 1260, 255}, "XA-80坐标", ""},
        {"Option4", {4020, 240, 1695, 255}, "CGCS2000坐标", ""},
        {"Label6", {2160, 7440, 375, 255}, "H", ""},
        {"Text7", {2640, 7440, 615, 270}, "2600", ""},
        {"Frame2", {120, 6960, 1815, 975}, "求解DxDyDz", ""},
        {"Command4", {120, 240, 1575, 615}, "计算程序", ""},
        {"Text2", {2760, 0, 7935, 6735}, "", ""},
        {"RichTextBox1", {9105, 7785, 30, 30}, "", ""},
        {"Line1", {2040, 6720, 15, 1440}, "", ""},
    };
    // Shown, as it opens: the list box lays its text area out then.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* w = child<QWidget>(c.name);
        ASSERT_NE(w, nullptr);
        const QRect& t = c.twips;
        // Integer division truncates: Command3's width of 1455 twips becomes 97 px, and Text1's
        // 6375 twips become 425 px.
        const QRect laidOut(t.x() / 15, t.y() / 15, t.width() / 15, t.height() / 15);
        // Label1's x and width are not checked against the table. Its left edge must meet the
        // list's text start (viewport origin plus document margin) and its right edge the
        // viewport's right edge; only y and height follow the twips.
        if (w == child<QLabel>("Label1")) {
            // The heading stands over the list's text area, from the names'
            // left edge (list_heading_test measures its words over the columns).
            const QWidget* area = box("Text1")->viewport();
            const int textLeft = area->mapTo(&form, QPoint()).x() +
                                 static_cast<int>(box("Text1")->document()->documentMargin());
            EXPECT_EQ(w->mapTo(&form, QPoint()).x(), textLeft);
            EXPECT_EQ(w->mapTo(&form, QPoint(w->width(), 0)).x(),
                      area->mapTo(&form, QPoint(area->width(), 0)).x());
            EXPECT_EQ(w->y(), laidOut.y());
            EXPECT_EQ(w->height(), laidOut.height());
        } else {
            EXPECT_EQ(w->geometry(), laidOut);
        }
        EXPECT_EQ(w->toolTip(), c.tip);
        // The caption comes from whichever widget type matches. The holder, Line1 and the big text
        // boxes match none, so theirs is empty.
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            caption = b->text();
        if (auto* l = qobject_cast<QLabel*>(w))
            caption = l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            caption = e->text();
        if (auto* g = qobject_cast<QGroupBox*>(w))
            caption = g->title();
        EXPECT_EQ(caption, c.caption);
    }
    for (const char* inFrame1 : {"Option1", "Option2", "Option3", "Option4"}) {
        EXPECT_EQ(child<QWidget>(inFrame1)->parentWidget(), child<QWidget>("Frame1"));
    }
    EXPECT_EQ(child<QWidget>("Command4")->parentWidget(), child<QWidget>("Frame2"));

    EXPECT_TRUE(child<QRadioButton>("Option1")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("Option2")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("Option3")->isChecked());
    EXPECT_EQ(text("Text1"), SampleListText());
    EXPECT_EQ(text("Text2"), StartHelpText());
    EXPECT_TRUE(holder()->isEmpty());

    // Checks that the widget paints its own background, by auto-fill or a style sheet, and returns
    // the palette's window colour.
    auto background = [&](const char* name) {
        QWidget* w = child<QWidget>(name);
        // An option button with its focus frame is styled by a style sheet,
        // which fills it instead (its cyan is checked on the picture below).
        EXPECT_TRUE(w->autoFillBackground() || !w->styleSheet().isEmpty()) << name;
        return w->palette().color(QPalette::Window);
    };
    EXPECT_EQ(background("Frame2"), QColor(255, 192, 192));
    EXPECT_EQ(background("Frame1"), QColor(128, 128, 255));
    EXPECT_EQ(background("Line1"), QColor(255, 0, 0));
    for (const char* option : {"Option1", "Option2", "Option3", "Option4"}) {
        EXPECT_EQ(background(option), QColor(0, 255, 255)) << option;
    }
    for (const char* label : {"Label2", "Label3", "Label4", "Label5", "Label6"}) {
        // The parameter labels take the window palette's highlight colour, not a fixed one.
        EXPECT_EQ(background(label), form.palette().color(QPalette::Highlight)) << label;
    }
}

TEST_F(MainWindowTest, HolderIsNeitherSeenNorReached) {
    showActive();
    TextHolder* h = holder();
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(h->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(h->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The holder's laid-out rectangle is 607,519, 2 px square, so (608,520) lies inside it. A null
    // result shows the mouse hits nothing there.
    EXPECT_EQ(h->parentWidget()->childAt(608, 520), nullptr);
}

TEST_F(MainWindowTest, StartsCentredWithFocusOnGenerateAndTabsInTableOrder) {
    showActive();
    const QRect screen = form.screen()->availableGeometry();
    // Centring may be off by a pixel of rounding, so a Manhattan distance of up to 1 passes.
    EXPECT_LE((form.frameGeometry().center() - screen.center()).manhattanLength(), 1);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("Command1"));

    // Only the selected option button of the group takes part in tabbing.
    const std::vector<std::string> expected = {"Command2", "Command3", "Text1", "Option1",
                                               "Text3",    "Text4",    "Text5", "Text6",
                                               "Text7",    "Command4", "Text2", "Command1"};
    std::vector<std::string> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(child<QLabel>("Label1")->text(), kHeaderXY);
}

TEST_F(MainWindowTest, HeaderFollowsTheOptionButtonThatTakesTheFocus) {
    showActive();
    auto* label1 = child<QLabel>("Label1");
    QTest::mouseClick(child<QRadioButton>("Option3"), Qt::LeftButton);
    EXPECT_TRUE(child<QRadioButton>("Option3")->isChecked());
    EXPECT_EQ(label1->text(), kHeaderBL);

    // Tabbing out and back into the group keeps the selection and the header.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab leaves the group and Backtab returns to the checked Option3, not the first button of the
    // group.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("Option3"));
    EXPECT_EQ(label1->text(), kHeaderBL);

    QTest::mouseClick(child<QRadioButton>("Option2"), Qt::LeftButton);
    EXPECT_EQ(label1->text(), kHeaderXY);
    QTest::mouseClick(child<QRadioButton>("Option3"), Qt::LeftButton);
    EXPECT_EQ(label1->text(), kHeaderBL);
    QTest::mouseClick(child<QRadioButton>("Option1"), Qt::LeftButton);
    EXPECT_EQ(label1->text(), kHeaderXY);

    // The arrow keys move the selection and the focus within the group.
    QTest::keyClick(child<QRadioButton>("Option1"), Qt::Key_Right);
    EXPECT_TRUE(child<QRadioButton>("Option3")->isChecked());
    EXPECT_EQ(label1->text(), kHeaderBL);
    QTest::keyClick(child<QRadioButton>("Option3"), Qt::Key_Right);
    EXPECT_TRUE(child<QRadioButton>("Option2")->isChecked());
    EXPECT_EQ(label1->text(), kHeaderXY);
}

TEST_F(MainWindowTest, RunOnTheSampleListPlacesTheDocumentInTheOutputBox) {
    click("Command1");
    // The run rewrites the list box: separators become commas, lines end in CR LF, and there is no
    // final line end.
    EXPECT_EQ(text("Text1"),
              "4+01,3500532,437330\r\n4+02,3500386,437366\r\n4+03,3500240,437402\r\n"
              "4+04,3500094,437438\r\n4+05,3499948,437474\r\n4+06,3499802,437510\r\n"
              "4+07,3499656,437546\r\n4+08,3499510,437582\r\n4+09,3499364,437618\r\n"
              "4+10,3499218,437654\r\n4+11,3499072,437690\r\n4+12,3498926,437726\r\n"
              "4+13,3498780,437762\r\n4+14,3498786,437769\r\n4+15,3498736,437780");
    const std::string document = text("Text2");
    // Each of the 15 points appears once as a waypoint and once as a route point, and the route is
    // named from the first point to the last.
    EXPECT_EQ(Count(document, "<wpt "), 15u);
    EXPECT_EQ(Count(document, "<rtept "), 15u);
    EXPECT_THAT(document, HasSubstr("<rte><name>4+01 TO 4+15</name>\r\n"));
    EXPECT_EQ(document, FixtureDocument("sample-bj54.gpx"));
    EXPECT_TRUE(holder()->isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // XA-80 changes the coordinates only.
    QTest::mouseClick(child<QRadioButton>("Option2"), Qt::LeftButton);
    click("Command1");
    EXPECT_EQ(text("Text2"), FixtureDocument("sample-xa80.gpx"));
}

// 382 points is one past the limit, so the box shows the warning and the holder keeps the full
// document. The next short run empties the holder.
TEST_F(MainWindowTest, LongListGoesToTheHolderAndAShortOneEmptiesItAgain) {
    QTest::mouseClick(child<QRadioButton>("Option3"), Qt::LeftButton);
    box("Text1")->setPlainText(WgsList(382));
    click("Command1");
    EXPECT_EQ(text("Text2"), kWarning);
    EXPECT_EQ(Count(holder()->utf8(), "<wpt lat=\"30.500000\" lon=\"114.250000\">"), 382u);
    EXPECT_THAT(holder()->utf8(), HasSubstr("<rte><name>P1 TO P382</name>"));

    box("Text1")->setPlainText(QStringLiteral("P1,30.5,114.25\r\nP2,30.6,114.35"));
    click("Command1");
    EXPECT_TRUE(holder()->isEmpty());
    EXPECT_EQ(text("Text2"), FixtureDocument("two-points-wgs84.gpx"));
}

TEST_F(MainWindowTest, StoppedRunLeavesBothOutputControlsAndShowsTheMessage) {
    // A 400-point WGS-84 run fills the holder first, so the test can show that a stopped run
    // leaves it alone.
    box("Text1")->setPlainText(WgsList(400));
    QTest::mouseClick(child<QRadioButton>("Option3"), Qt::LeftButton);
    click("Command1");
    const std::string holderBefore = holder()->utf8();
    box("Text2")->setPlainText(QStringLiteral("edited by hand"));

    struct Case {
        const char* what;
        QString list;
        const char* lo;
    };
    const Case cases[] = {
        {"no comma", QStringLiteral("nothing\r\nto\r\nread"), "111"},
        {"one comma", QStringLiteral("A,1,2\r\nB\t1\r\n\r\n"), "111"},
        {"Lo not a number", QStringLiteral("A,1,2"), "1x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        box("Text1")->setPlainText(c.list);
        child<QLineEdit>("Text3")->setText(QString::fromLatin1(c.lo));

        // Runs the generator directly on the same input (Option3 makes it WGS-84) to get the
        // expected stop: the message, the list as far as it got, and the line to select.
        GenerateGpxInput input;
        input.listText = c.list.toStdString();
        input.lo = c.lo;
        input.system = Datum::kWgs84;
        const auto expected = std::get<GenerateGpxStop>(GenerateGpx(input));

        click("Command1");
        EXPECT_EQ(text("Text2"), "edited by hand");
        EXPECT_EQ(holder()->utf8(), holderBefore);
        // The list box takes the stop's partial clean-up, with CR LF line ends.
        EXPECT_EQ(text("Text1"), CrLf(expected.listSoFar));
        // A shownLine of 0 means no line is selected.
        if (expected.shownLine > 0) {  // the offending line is shown selected
            EXPECT_EQ(box("Text1")->textCursor().selectedText().toStdString(), expected.lineText);
        }
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.front().toStdString(), expected.message);
    }
}

TEST_F(MainWindowTest, SavesTheSampleRunToExactBytes) {
    click("Command1");
    EXPECT_EQ(saveTo("sample.gpx"), FixtureBytes("sample-bj54.gpx"));
    // Exactly one dialog was asked, and its title and two filters are recorded here.
    EXPECT_EQ(dialogs.askedTitles, QStringList{"另存转换数据文件"});
    EXPECT_EQ(dialogs.askedFilters,
              QStringList{"转换数据 (*.gpx);;转换数据，GPX 1.1新格式：实际范围、写入时间、高程、坐标系 (*.gpx)"});
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A name typed without an extension gets ".gpx" (desktop GPS software
    // lists only *.gpx); another extension is kept.
    saveTo("plain");
    EXPECT_FALSE(QFile::exists(dir.filePath("plain")));
    EXPECT_EQ(ReadBytes(dir.filePath("plain.gpx")), FixtureBytes("sample-bj54.gpx"));
    saveTo("list.txt");
    EXPECT_TRUE(QFile::exists(dir.filePath("list.txt")));

    // The dialog opens where the last save went.
    EXPECT_EQ(dialogs.askedFolders, (QStringList{QString(), dir.path(), dir.path()}));
}

TEST_F(MainWindowTest, CancelledSaveWritesNothing) {
    click("Command1");
    // An empty path from the fake dialog acts as a cancel.
    dialogs.nextPath.clear();
    click("Command2");
    EXPECT_EQ(dialogs.asks, 1);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(MainWindowTest, SaveTakesTheHolderBeforeTheWarning) {
    QTest::mouseClick(child<QRadioButton>("Option3"), Qt::LeftButton);
    box("Text1")->setPlainText(WgsList(382));
    click("Command1");
    const std::string saved = saveTo("long.gpx");
    // A saved file is the mark, the holder's text and a CR LF. The warning shown in the box never
    // reaches the file.
    EXPECT_EQ(saved, kBom + holder()->utf8() + "\r\n");
    EXPECT_THAT(saved, Not(HasSubstr(kWarning)));
}

TEST_F(MainWindowTest, SaveTakesTheOutputBoxAsItStands) {
    // Before any run there is no document: a message, no dialog, no file.
    EXPECT_EQ(saveTo("help.gpx"), "<unreadable>");
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("请先生成GPX文件")});
    EXPECT_EQ(dialogs.asks, 0);
    dialogs.messages.clear();

    // After a run, with the user's edit: typed line breaks become CR LF.
    click("Command1");
    QPlainTextEdit* text2 = box("Text2");
    text2->moveCursor(QTextCursor::End);
    QTest::keyClick(text2, Qt::Key_Return);
    QTest::keyClicks(text2, QStringLiteral("<!-- "));
    // Sent as a single key event that carries the text, since these characters have no key of
    // their own for keyClicks.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("备注"));
    QApplication::sendEvent(text2, &typed);
    QTest::keyClicks(text2, QStringLiteral(" -->"));
    EXPECT_EQ(saveTo("edited.gpx"),
              kBom + FixtureDocument("sample-bj54.gpx") + "\r\n<!-- 备注 -->\r\n");

    // An empty output box with an empty holder: mark and line end only.
    text2->clear();
    // A cleared box still saves the mark and a final CR LF.
    EXPECT_EQ(saveTo("empty.gpx"), "\xEF\xBB\xBF\r\n");
}

// The document that can be saved belongs to the list and parameters shown:
// after a failed run, an edit of either, a datum switch or another list, the
// save asks for a run first and writes nothing.
TEST_F(MainWindowTest, NoStaleDocumentIsSaved) {
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"failed run", [this] {
             // 1e400 is too large for a double, so this run fails and drops the earlier document.
             child<QLineEdit>("Text6")->setText(QStringLiteral("1e400"));
             click("Command1");
         }},
        {"list edited", [this] {
             box("Text1")->moveCursor(QTextCursor::End);
             QTest::keyClicks(box("Text1"), QStringLiteral("9"));
         }},
        {"another list opened", [this] {
             box("Text1")->setPlainText(QStringLiteral("A,3500532,437330"));
         }},
        {"Lo", [this] { QTest::keyClicks(child<QLineEdit>("Text3"), "1"); }},
        {"dx", [this] { QTest::keyClicks(child<QLineEdit>("Text4"), "1"); }},
        {"dy", [this] { QTest::keyClicks(child<QLineEdit>("Text5"), "1"); }},
        {"dz", [this] { QTest::keyClicks(child<QLineEdit>("Text6"), "1"); }},
        {"H", [this] { QTest::keyClicks(child<QLineEdit>("Text7"), "1"); }},
        {"datum", [this] {
             QTest::mouseClick(child<QRadioButton>("Option2"), Qt::LeftButton);
         }},
    };
    // n gives each round its own file names, so a file left by an earlier round cannot pass for a
    // new save.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // A good run first: its document can be saved.
        box("Text1")->setPlainText(QStringLiteral("4+01,3500532,437330\n4+02,3500386,437366"));
        const std::pair<const char*, const char*> parameters[] = {
            {"Text3", "111"}, {"Text4", "-6"}, {"Text5", "-110"}, {"Text6", "-48"},
            {"Text7", "2600"}};
        for (const auto& [name, value] : parameters) {
            child<QLineEdit>(name)->setText(QString::fromLatin1(value));
        }
        QTest::mouseClick(child<QRadioButton>("Option1"), Qt::LeftButton);
        click("Command1");
        ASSERT_NE(saveTo(QStringLiteral("good-%1.gpx").arg(n)), "<unreadable>");
        dialogs.messages.clear();
        c.make();
        // Cleared again because the failed-run case shows a message of its own.
        dialogs.messages.clear();
        EXPECT_EQ(saveTo(QStringLiteral("stale-%1.gpx").arg(n)), "<unreadable>");
        EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("请先生成GPX文件")});
        dialogs.messages.clear();
        ++n;
    }
}

// Return in Lo, H, dx, dy or dz runs the conversion.
TEST_F(MainWindowTest, ReturnInAParameterFieldRuns) {
    for (const char* name : {"Text3", "Text7", "Text4", "Text5", "Text6"}) {
        SCOPED_TRACE(name);
        // Clearing the output box first means a non-empty box proves Return ran a conversion, and
        // the save that follows proves the document is current.
        box("Text2")->clear();
        QTest::keyClick(child<QLineEdit>(name), Qt::Key_Return);
        EXPECT_FALSE(box("Text2")->toPlainText().isEmpty());
        EXPECT_NE(saveTo(QStringLiteral("enter-%1.gpx").arg(QString::fromLatin1(name))),
                  "<unreadable>");
    }
}

// The list box never breaks a line inside a number, and the run's clean-up of
// it is an edit Ctrl+Z takes back (a stop's too).
TEST_F(MainWindowTest, ListBoxDoesNotWrapAndTheRunsCleanUpIsUndone) {
    EXPECT_EQ(box("Text1")->lineWrapMode(), QPlainTextEdit::NoWrap);
    box("Text1")->setPlainText(
        QStringLiteral("4+01 3500532.123456789 437329.9712345678 4+01 3500532.123456789"));
    // With NoWrap, a long line stays one line in the document's layout.
    EXPECT_EQ(box("Text1")->document()->lineCount(), 1);

    struct Case {
        const char* what;
        QString typed;
        const char* cleaned;
    };
    // The run case loses its blank line and its spaces or tabs become commas. The stop case has B
    // without Y, which gives one message, yet still changes the box. Either change must come back
    // with Ctrl+Z.
    const Case cases[] = {
        {"run", QStringLiteral("A 3500532 437330\n\nB\t3500386\t437366\n"),
         "A,3500532,437330\r\nB,3500386,437366"},
        {"stop", QStringLiteral("A 3500532 437330\n\nB 3500386\n"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box("Text1")->setPlainText(c.typed);
        // Kept in CR LF form, the same form text() returns after the undo.
        const std::string typed = text("Text1");
        dialogs.messages.clear();
        click("Command1");
        if (c.cleaned != nullptr) {
            EXPECT_EQ(text("Text1"), c.cleaned);
            EXPECT_TRUE(dialogs.messages.isEmpty());
        } else {
            EXPECT_EQ(dialogs.messages.size(), 1);
        }
        EXPECT_NE(text("Text1"), typed);
        box("Text1")->setFocus();
        QTest::keyClick(box("Text1"), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(text("Text1"), typed);
    }
}

TEST_F(MainWindowTest, ChinesePointNamesAreSavedAsUtf8) {
    box("Text1")->setPlainText(QStringLiteral("测点1\t3500532\t437330\r\n测点2\t3500386\t437366"));
    click("Command1");
    const std::string saved = saveTo("names.gpx");
    // 测 E6 B5 8B, 点 E7 82 B9: three bytes per character, no '?'.
    EXPECT_THAT(saved, HasSubstr("<name>\xE6\xB5\x8B\xE7\x82\xB9"
                                 "1</name>"));
    EXPECT_THAT(saved, HasSubstr("<rte><name>\xE6\xB5\x8B\xE7\x82\xB9"
                                 "1 TO "
                                 "\xE6\xB5\x8B\xE7\x82\xB9"
                                 "2</name>"));
    // The only '?' allowed are the two in "<?xml ... ?>". Any unencodable character would add
    // more.
    EXPECT_EQ(Count(saved, "?"), 2u);  // only the two of the XML declaration
}

TEST_F(MainWindowTest, FailedSaveKeepsTheOldFileAndSaysWhy) {
    click("Command1");

    // A path below a regular file cannot be created.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = dir.filePath("blocker/out.gpx");
    dialogs.nextPath = unwritable;
    click("Command2");
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The message gives the path in the platform's native separators.
    EXPECT_THAT(dialogs.messages.front().toStdString(),
                HasSubstr(QDir::toNativeSeparators(unwritable).toStdString()));

    // A write that fails half-way (file size limit) leaves the old content.
    const QString old = dir.filePath("old.gpx");
    QFile oldFile(old);
    ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly));
    oldFile.write("old content");
    oldFile.close();
    dialogs.nextPath = old;
    {
        // The size limit only lasts inside this scope. The document is longer than 1024 bytes, so
        // the write stops part-way.
        testing_support::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        click("Command2");
    }

    EXPECT_EQ(ReadBytes(old), "old content");
    // Two files only: blocker and old.gpx. A failed write leaves no other file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // blocker, old.gpx
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_THAT(dialogs.messages.back().toStdString(),
                HasSubstr(QDir::toNativeSeparators(old).toStdString()));
}

TEST_F(MainWindowTest, DroppedListFileLoadsIntoThePointList) {
    struct Case {
        const char* file;
        QByteArray bytes;
        QString expected;
    };
    // The ASSERT stops the test if this Qt build has no GB18030 codec.
    QStringEncoder gb18030("GB18030");
    ASSERT_TRUE(gb18030.isValid());
    const QString chinese = QStringLiteral("测点1\t3500532\t437330\r\n");
    // UTF-8 and GB18030 bytes of the same text must load as the same list. A .gpx file must not be
    // loaded as a list.
    const Case cases[] = {
        {"utf8.txt", chinese.toUtf8(), chinese},
        {"legacy.CSV", gb18030.encode(chinese), chinese},
        {"other.gpx", QByteArray("not a list"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        box("Text1")->clear();
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();

        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QWidget* viewport = box("Text1")->viewport();
        // The enter event goes first, so the view accepts the drag before the drop arrives.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        if (c.expected.isEmpty()) {
            EXPECT_THAT(box("Text1")->toPlainText().toStdString(), Not(HasSubstr("not a list")));
        } else {
            EXPECT_EQ(text("Text1"), c.expected.toStdString());
        }
    }
}

// Command4 and Command3 only emit signals. The application decides what to do with them.
TEST_F(MainWindowTest, CalculatorAndEndButtonsAskTheApplication) {
    QSignalSpy calculator(&form, &MainWindow::calculatorRequested);
    QSignalSpy end(&form, &MainWindow::endRequested);
    click("Command4");
    EXPECT_EQ(calculator.count(), 1);
    EXPECT_EQ(end.count(), 0);
    click("Command3");
    EXPECT_EQ(end.count(), 1);
}

// The 41-px parameter boxes show a negative shift whole, minus sign included.
TEST_F(MainWindowTest, ParameterBoxesShowANegativeNumberWhole) {
    for (const char* name : {"Text3", "Text4", "Text5", "Text6", "Text7"}) {
        QLineEdit* field = child<QLineEdit>(name);
        // A short number keeps the window's font; only a long one is shrunk.
        field->setText(QStringLiteral("111"));
        EXPECT_EQ(QFontInfo(field->font()).pixelSize(), QFontInfo(form.font()).pixelSize())
            << name;
        field->setText(QStringLiteral("-123.456"));
        EXPECT_EQ(field->width(), 41) << name;
        // On failure, this prints the text's width next to the room the box has.
        EXPECT_TRUE(testing_support::ShowsWhole(*field, field->text()))
            << name << ": " << field->fontMetrics().horizontalAdvance(field->text()) << " px in "
            << testing_support::LineEditTextRoom(*field);
    }
}

TEST_F(MainWindowTest, OptionButtonsShowTheLayoutsCyanAndAClearFocusFrame) {
    showActive();
    for (const char* name : {"Option1", "Option2", "Option3", "Option4"}) {
        SCOPED_TRACE(name);
        QRadioButton* option = child<QRadioButton>(name);
        // Focus is moved away first, so the first picture is of the unfocused button.
        child<QPushButton>("Command1")->setFocus();
        QImage image = option->grab().toImage();
        // The right edge, past the caption; the left edge unframed.
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() / 2), QColor(0, 255, 255));
        EXPECT_EQ(image.pixelColor(0, image.height() / 2), QColor(0, 255, 255));
        // Focused: a black frame all round.
        option->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(option->hasFocus());
        image = option->grab().toImage();
        // With focus, the left, right and top middle pixels turn black.
        EXPECT_EQ(image.pixelColor(0, image.height() / 2), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() / 2), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(image.width() / 2, 0), QColor(Qt::black));
    }
}

TEST_F(MainWindowTest, ReturnOrEnterPressesTheFocusedButton) {
    showActive();
    QSignalSpy calculator(&form, &MainWindow::calculatorRequested);
    child<QPushButton>("Command4")->setFocus();
    // Key_Enter is the keypad key and Key_Return the main one. Each must press the focused button.
    QTest::keyClick(child<QPushButton>("Command4"), Qt::Key_Enter);
    EXPECT_EQ(calculator.count(), 1);

    child<QPushButton>("Command1")->setFocus();
    QTest::keyClick(child<QPushButton>("Command1"), Qt::Key_Return);
    EXPECT_EQ(text("Text2"), FixtureDocument("sample-bj54.gpx"));
}

// A parameter box's text: read as what it plainly is (a typographic minus,
// full-width digits), or refused with what is wrong (a decimal comma, a range)
// and the box focused with its text selected.
TEST_F(MainWindowTest, ParameterBoxesReadPlainNumbersAndSayWhatIsWrong) {
    showActive();
    // Replaces each hyphen with U+2212: "-110" becomes "−110".
    const auto typographic = [](QString text) { return text.replace(u'-', QChar(0x2212)); };
    // Digits become U+FF10 plus their value and the full stop becomes U+FF0E: "111" becomes three
    // full-width ones.
    const auto fullWidth = [](QString text) {
        for (QChar& c : text) {
            if (c.isDigit()) {
                c = QChar(0xFF10 + c.digitValue());
            } else if (c == u'.') {
                c = QChar(0xFF0E);
            }
        }
        return text;
    };
    const struct {
        const char* box;
        std::function<QString(QString)> typed;  // from the box's default text
        const char* message;                    // none: the sample's document
    } cases[] = {
        {"Text5", typographic, nullptr},
        {"Text6", typographic, nullptr},
        {"Text4", fullWidth, nullptr},
        {"Text3", fullWidth, nullptr},
        {"Text5", [](QString) { return QStringLiteral("-110,5"); },
         "参数dy不是数字：“-110,5”，请用小数点"},
        {"Text4", [](QString) { return QStringLiteral("78，268"); },
         "参数dx不是数字：“78，268”，请用小数点"},
        {"Text7", [](QString) { return QStringLiteral("1e30"); },
         "参数H超出范围：“1e30”，应在-1000～10000米之间"},
        {"Text6", [](QString) { return QStringLiteral("-20000"); },
         "参数dz超出范围：“-20000”，应在-10000～10000米之间"},
        {"Text3", [](QString) { return QStringLiteral("1e30"); },
         "参数Lo超出范围：“1e30”，应在0～180度之间"},
        {"Text5", [](QString) { return QStringLiteral("abc"); }, "参数dy不是数字：“abc”"},
    };
    for (const auto& c : cases) {
        QLineEdit* field = child<QLineEdit>(c.box);
        const QString before = field->text();
        const QString typed = c.typed(before);
        SCOPED_TRACE(typed.toStdString());
        dialogs.messages.clear();
        field->setText(typed);
        click("Command1");
        // A case with no message must read as the default value and give the sample document.
        if (c.message == nullptr) {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
            EXPECT_EQ(text("Text2"), FixtureDocument("sample-bj54.gpx"));
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_EQ(dialogs.messages.front(), QString::fromUtf8(c.message));
            // After a refusal, the box in error has focus and its whole text is selected.
            EXPECT_EQ(QApplication::focusWidget(), field);
            EXPECT_EQ(field->selectedText(), typed);
        }
        // Restores the default so that the next case starts from the known text.
        field->setText(before);
    }
}

// Up to 381 points the document is in the output box; beyond, the box warns
// and the holder keeps the document.
TEST(OutputBoxTest, UpTo381PointsInTheBoxBeyondInTheHolder) {
    // The point count, not the text's length, sets the split: 381 stays in the box, and 382 sends
    // the document to the holder and the warning to the box.
    const OutputBoxTexts shown = SplitForOutputBox("<gpx>381</gpx>", 381);
    EXPECT_EQ(shown.box, "<gpx>381</gpx>");
    EXPECT_EQ(shown.holder, "");
    const OutputBoxTexts held = SplitForOutputBox("<gpx>382</gpx>", 382);
    EXPECT_EQ(held.box, "注意：数据量大于380个，text显示不出，请直接保存gpx文件，不影响结果！");
    EXPECT_EQ(held.holder, "<gpx>382</gpx>");
}

}  // namespace
}  // namespace wayfrel
