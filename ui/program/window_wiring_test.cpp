#include "window_wiring.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "io/field_store.h"
#include "tests/support/field_store_reader.h"
#include "tests/support/test_application.h"
#include "ui/calculator/calculator_host.h"
#include "ui/calculator/calculator_window.h"
#include "ui/common_points/common_points_host.h"
#include "ui/common_points/common_points_window.h"
#include "ui/main/main_window.h"

namespace wayfrel {
namespace {

class WindowWiring : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing_support::EnsureWindowTestProcess(); }
    void SetUp() override {
        QFile::remove(FieldStorePath());
        WireWindows(form);
        form.show();
    }
    void TearDown() override { delete CalculatorHost::Window(); }

    static void Click(QWidget* window, const char* button) {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // "计算程序" in the main window; the calculator it shows.
    CalculatorWindow* OpenCalculator() {
        Click(&form, "Command4");
        return CalculatorHost::Window();
    }
    static void Type(CalculatorWindow* calculator, const char* field, const char* text) {
        calculator->findChild<QLineEdit*>(QString::fromLatin1(field))
            ->setText(QString::fromUtf8(text));
    }

    MainWindow form;
};

TEST_F(WindowWiring, CalculatorButtonShowsOneCalculatorAndEndStoresItsFields) {
    CalculatorWindow* calculator = OpenCalculator();
    ASSERT_NE(calculator, nullptr);
    EXPECT_TRUE(calculator->isVisible());
    EXPECT_EQ(calculator->parentWidget(), nullptr);  // never owned by the main window

    Type(calculator, "Text1", "3400000");
    EXPECT_EQ(OpenCalculator(), calculator);

    // "结    束" while the calculator is open: what was typed is remembered.
    Click(&form, "Command3");
    EXPECT_TRUE(testing_support::ReadFieldStore().contains("Text1=3400000\r\n"));
}

// The main window closed while the calculator is open, then the calculator
// hidden by its "关  闭": nothing is left visible, so the program ends (storing
// the calculator's fields) instead of running on invisibly.
TEST_F(WindowWiring, ProgramEndsWhenNoWindowIsLeftVisible) {
    CalculatorWindow* calculator = OpenCalculator();
    ASSERT_NE(calculator, nullptr);
    Type(calculator, "Text2", "437000");

    QTimer::singleShot(0, [&] {
        form.close();
        Click(calculator, "Command3");  // 关  闭: hidden, still there
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(2); });  // safety net
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(testing_support::ReadFieldStore().contains("Text2=437000\r\n"));
}

// The calculator's "应  用" fills the main window's dx, dy, dz with its results
// and selects its datum; asked twice, the boxes are set once per press.
TEST_F(WindowWiring, CalculatorApplySendsItsResultsToTheMainWindow) {
    CalculatorWindow* calculator = OpenCalculator();
    const char* example[] = {"3500532", "437330", "2600",   "31",   "37", "30.774",
                             "110",     "20",     "20.552", "2580", "111"};
    for (int i = 0; i < 11; ++i) {
        Type(calculator, QStringLiteral("Text%1").arg(i + 1).toLatin1().constData(), example[i]);
    }
    Click(calculator, "Command1");
    EXPECT_EQ(OpenCalculator(), calculator);  // shown again: still one connection
    Click(calculator, "ApplyButton");
    EXPECT_EQ(form.findChild<QLineEdit*>("Text4")->text(), "78.268");
    EXPECT_EQ(form.findChild<QLineEdit*>("Text5")->text(), "-94.685");
    EXPECT_EQ(form.findChild<QLineEdit*>("Text6")->text(), "-57.174");
}

// commonPointsRequested (the lead's menu item) shows one window whose
// "应用到主窗口" reaches the main window.
TEST_F(WindowWiring, CommonPointsWindowIsShownOnceAndAppliesToTheMainWindow) {
    emit form.commonPointsRequested();
    CommonPointsWindow* window = CommonPointsHost::Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    emit form.commonPointsRequested();
    EXPECT_EQ(CommonPointsHost::Window(), window);
    window->pasteText(QStringLiteral("P1,3500532,437330,2600,31°37′30.774″,110°20′20.552″,2580"), 0,
                      0);
    window->compute();
    window->applyToMain();
    EXPECT_EQ(form.findChild<QLineEdit*>("Text4")->text(), "78.268");
    EXPECT_EQ(form.findChild<QLineEdit*>("Text6")->text(), "-57.174");
    delete window;
}

}  // namespace
}  // namespace wayfrel
