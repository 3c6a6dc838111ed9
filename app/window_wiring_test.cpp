#include "window_wiring.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ui/calculator/calculator_host.h"
#include "ui/calculator/field_store.h"
#include "ui/calculator/form3.h"
#include "ui/main/form1.h"

namespace wayfrel {
namespace {

class WindowWiring : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        static int argc = 1;
        static char name[] = "window_wiring_test";
        static char* argv[] = {name, nullptr};
        if (!qApp) {
            new QApplication(argc, argv);
        }
    }
    void TearDown() override { delete CalculatorHost::Window(); }

    static void Click(QWidget* window, const char* button) {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

TEST_F(WindowWiring, CalculatorButtonShowsOneCalculatorAndEndStoresItsFields) {
    QFile::remove(FieldStorePath());
    Form1 form;
    WireWindows(form);
    form.show();

    Click(&form, "Command4");
    Form3* calculator = CalculatorHost::Window();
    ASSERT_NE(calculator, nullptr);
    EXPECT_TRUE(calculator->isVisible());
    EXPECT_EQ(calculator->parentWidget(), nullptr);  // never owned by the main window

    calculator->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("3400000"));
    Click(&form, "Command4");
    EXPECT_EQ(CalculatorHost::Window(), calculator);

    // "结    束" while the calculator is open: what was typed is remembered.
    Click(&form, "Command3");
    QFile store(FieldStorePath());
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_TRUE(store.readAll().contains("Text1=3400000\r\n"));
}

// The main window closed while the calculator is open, then the calculator
// hidden by its "关  闭": nothing is left visible, so the program ends (storing
// the calculator's fields) instead of running on invisibly.
TEST_F(WindowWiring, ProgramEndsWhenNoWindowIsLeftVisible) {
    QFile::remove(FieldStorePath());
    Form1 form;
    WireWindows(form);
    form.show();
    Click(&form, "Command4");
    Form3* calculator = CalculatorHost::Window();
    ASSERT_NE(calculator, nullptr);
    calculator->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("437000"));

    QTimer::singleShot(0, [&] {
        form.close();
        Click(calculator, "Command3");  // 关  闭: hidden, still there
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(2); });  // safety net
    EXPECT_EQ(QCoreApplication::exec(), 0);

    QFile store(FieldStorePath());
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_TRUE(store.readAll().contains("Text2=437000\r\n"));
}

}  // namespace
}  // namespace wayfrel
