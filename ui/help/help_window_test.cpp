/*
 * Checks the help text constant line by line, then the behaviour of HelpHost: a single shared help
 * window, a list entry and distinct text for every section, F1 opening the section a window was
 * given, and a new window created once the old one is closed. Each test begins with no help window
 * because TearDown deletes whatever HelpHost still holds, and deferred deletes are flushed
 * wherever a test depends on a closed window being gone.
 */
#include "help_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>

#include "tests/support/test_application.h"
#include "ui/help/help_host.h"
#include "ui/help/help_text.h"

namespace wayfrel {
namespace {

class HelpWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing_support::EnsureApplication(); }
    // Deleting through the raw pointer nulls the QPointer inside HelpHost, and delete on nullptr
    // does nothing when no window was made.
    void TearDown() override { delete HelpHost::Window(); }
};

// Hidden top-level windows are counted too, so a closed window still waiting for deferred deletion
// would add one.
int CountHelpWindows() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        count += qobject_cast<HelpWindow*>(w) != nullptr;
    }
    return count;
}

TEST_F(HelpWindowTest, TextIsExactNineLines) {
    const QString text = QString::fromUtf8(help::kHelpText.data(), help::kHelpText.size());
    // The size is counted in QString UTF-16 units, not UTF-8 bytes.
    EXPECT_EQ(text.size(), 521);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Splitting on CR LF yields exactly nine parts only because the text has no break after its
    // last line.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("                     软件帮助"));
    EXPECT_EQ(lines[1], QStringLiteral("软件功能： "));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("转换参数。")));
    EXPECT_TRUE(lines[3].isEmpty());
    EXPECT_EQ(lines[4], QStringLiteral("界面说明："));
    EXPECT_TRUE(lines[8].startsWith(QStringLiteral("     首先")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("即可。")));
    EXPECT_EQ(text.count(QStringLiteral("54(或80)")), 2);
}

TEST_F(HelpWindowTest, ShowTwiceKeepsOneWindowWithTheCalculatorTextAsItsSection) {
    HelpHost::Show();
    HelpWindow* first = HelpHost::Window();
    HelpHost::Show();
    EXPECT_EQ(HelpHost::Window(), first);
    EXPECT_EQ(CountHelpWindows(), 1);

    EXPECT_EQ(first->windowTitle(), QStringLiteral("使用说明"));
    EXPECT_EQ(first->currentSection(), help::Section::kCalculator);
    // The calculator's text as it always was, line for line.
    const QString text = QString::fromUtf8(help::kHelpText.data(), help::kHelpText.size());
    // toPlainText() returns lines joined by LF, so the CR LF of the constant is converted before
    // comparing.
    EXPECT_EQ(first->sectionText()->toPlainText(),
              QString(text).replace(QStringLiteral("\r\n"), "\n"));
}

// Every section is listed by its title, in Chinese, and opens with its own
// text; the calculator's is the original plain text, the others say what
// the fields mean and give a worked example.
TEST_F(HelpWindowTest, EverySectionIsListedAndShowsItsText) {
    HelpHost::Show();
    HelpWindow* window = HelpHost::Window();
    ASSERT_EQ(window->sectionList()->count(), int(help::kSectionCount));
    QStringList texts;
    for (std::size_t i = 0; i < help::kSectionCount; ++i) {
        const help::SectionText& section = help::Sections()[i];
        SCOPED_TRACE(std::string(section.title));
        EXPECT_EQ(window->sectionList()->item(int(i))->text().toStdString(), section.title);
        HelpHost::Show(section.section);
        EXPECT_EQ(window->currentSection(), section.section);
        const QString shown = window->sectionText()->toPlainText();
        EXPECT_GT(shown.size(), 100);
        // Every section must show text that differs from all sections shown before it.
        EXPECT_FALSE(texts.contains(shown));
        texts << shown;
        // The calculator, messages, menus and seven-parameter sections are not required to contain
        // a worked example.
        if (section.section != help::Section::kCalculator &&
            section.section != help::Section::kMessages &&
            section.section != help::Section::kMenus &&
            section.section != help::Section::kSevenParameters) {
            EXPECT_TRUE(shown.contains(QStringLiteral("算例"))) << shown.toStdString();
        }
    }
    // Choosing in the list shows the chosen section.
    window->sectionList()->setCurrentRow(0);
    EXPECT_EQ(window->currentSection(), help::Sections()[0].section);
}

// F1 in a window opens the help at the section it was given.
TEST_F(HelpWindowTest, F1OpensTheWindowsOwnSection) {
    for (const help::Section section :
         {help::Section::kMainWindow, help::Section::kPreview, help::Section::kCommonPoints,
          help::Section::kTransform, help::Section::kSystemEditor}) {
        QWidget window;
        OpenHelpOnF1(window, section);
        window.show();
        window.activateWindow();
        // The shortcut has window context, so the window must be active before the key press can
        // trigger it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        ASSERT_NE(HelpHost::Window(), nullptr);
        EXPECT_EQ(HelpHost::Window()->currentSection(), section);
    }
}

TEST_F(HelpWindowTest, CloseBoxDestroysAndShowCreatesAgain) {
    HelpHost::Show();
    QPointer<HelpWindow> first = HelpHost::Window();
    first->close();
    // The closed window is hidden but not yet deleted, and HelpHost::Show treats a hidden window
    // as gone and creates a new one.
    HelpHost::Show();  // before the closed window is gone
    // Processing deferred deletes here destroys the closed window, and the count that follows then
    // sees only the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(HelpHost::Window(), nullptr);
    EXPECT_TRUE(HelpHost::Window()->isVisible());
    EXPECT_EQ(CountHelpWindows(), 1);
}

TEST_F(HelpWindowTest, EscapeClosesIt) {
    HelpHost::Show();
    QPointer<HelpWindow> window = HelpHost::Window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    // Escape closes the window, and with delete-on-close the deletion is posted, so it has to be
    // flushed before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

}  // namespace
}  // namespace wayfrel
