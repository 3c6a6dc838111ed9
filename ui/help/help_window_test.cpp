#include "help_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include "tests/support/test_application.h"
#include "ui/help/help_host.h"
#include "ui/help/help_text.h"

namespace wayfrel {
namespace {

class HelpWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing_support::EnsureApplication(); }
    void TearDown() override { delete HelpHost::Window(); }
};

int CountHelpWindows() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        count += qobject_cast<HelpWindow*>(w) != nullptr;
    }
    return count;
}

TEST_F(HelpWindowTest, TextIsExactNineLines) {
    const QString text = QString::fromUtf8(help::kHelpText.data(), help::kHelpText.size());
    EXPECT_EQ(text.size(), 521);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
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

TEST_F(HelpWindowTest, ShowTwiceKeepsOneWindowWithTheText) {
    HelpHost::Show();
    HelpWindow* first = HelpHost::Window();
    HelpHost::Show();
    EXPECT_EQ(HelpHost::Window(), first);
    EXPECT_EQ(CountHelpWindows(), 1);

    EXPECT_EQ(first->windowTitle(), QStringLiteral("Help"));
    EXPECT_EQ(first->size(), QSize(344, 263));
    EXPECT_EQ(first->minimumSize(), first->maximumSize());
    auto* label = first->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), help::kHelpText);
    EXPECT_TRUE(label->wordWrap());
    // The chosen font lets the whole text fit the label.
    EXPECT_LE(label->heightForWidth(label->width()), label->height());
}

TEST_F(HelpWindowTest, CloseBoxDestroysAndShowCreatesAgain) {
    HelpHost::Show();
    QPointer<HelpWindow> first = HelpHost::Window();
    first->close();
    HelpHost::Show();  // before the closed window is gone
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(HelpHost::Window(), nullptr);
    EXPECT_TRUE(HelpHost::Window()->isVisible());
    EXPECT_EQ(CountHelpWindows(), 1);
}

}  // namespace
}  // namespace wayfrel
