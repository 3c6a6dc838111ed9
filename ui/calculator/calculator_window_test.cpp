/*
 * Drives the calculator window through CalculatorHost as a user would: fields are found by their
 * layout names Text1 to Text14, buttons by Command1 to Command3 and ApplyButton, and clicks and
 * keys go through QTest. Each test starts with no remembered-fields file and with fake dialogs
 * installed, so messages collect in dialogs.messages instead of blocking. Each test ends by
 * deleting the calculator and help windows and flushing deferred deletes, so the next Open builds
 * a fresh window. The tests cover defaults and layout, the values the solver receives, input
 * checking, failures, both ways of closing and what each stores, help, result fitting, keys and
 * the apply signal.
 */
#include "calculator_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "calculator/calculator_core.h"
#include "geodesy/arithmetic_error.h"
#include "calculator/store_text.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/field_store_reader.h"
#include "tests/support/line_edit_room.h"
#include "tests/support/test_application.h"
#include "ui/calculator/calculator_host.h"
#include "ui/common/dialogs.h"
#include "ui/help/help_host.h"
#include "ui/help/help_text.h"
#include "ui/help/help_window.h"

namespace wayfrel {
namespace {

using testing_support::FakeDialogs;

// An input set that differs from the window's defaults in fields 5, 9 and 10 ("37" for "00",
// "20.552" for "23.752", "2580" for "2600"). The tests expect it to compute to 78.268, -94.685 and
// -57.174.
const FieldTexts kExample = {"3500532", "437330", "2600",   "31",   "37", "30.774",
                             "110",     "20",     "20.552", "2580", "111"};

class CalculatorWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing_support::EnsureWindowTestProcess(); }
    // Removing the store file makes every Open start from the design defaults. Installing the
    // fakes keeps any message box from blocking the test.
    void SetUp() override {
        QFile::remove(FieldStorePath());
        SetDialogs(&dialogs);
    }
    // Deleting through the host's pointer is harmless when no window was opened. Flushing
    // DeferredDelete makes a close-box deleteLater take effect before the next test.
    void TearDown() override {
        SetDialogs(nullptr);
        delete CalculatorHost::Window();
        delete HelpHost::Window();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens through the host, as the program does, so the tests see the same single window the
    // host keeps.
    static CalculatorWindow* Open() {
        CalculatorHost::Show();
        return CalculatorHost::Window();
    }
    // Numbers 1 to 11 are the inputs and 12 to 14 the DX, DY, DZ results, matching the names in
    // the layout.
    static QLineEdit* Field(CalculatorWindow* form, int number) {
        return form->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(number));
    }
    // Uses EXPECT rather than ASSERT, so a missing button is reported with its name and the click
    // is still attempted.
    static void Click(CalculatorWindow* form, const char* button) {
        auto* b = form->findChild<QPushButton*>(QString::fromLatin1(button));
        EXPECT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Element i of texts goes to field i + 1; for example, kExample[4] "37" goes into Text5.
    static void Type(CalculatorWindow* form, const FieldTexts& texts) {
        for (int i = 0; i < 11; ++i) {
            Field(form, i + 1)->setText(texts[i]);
        }
    }
    static QStringList Results(CalculatorWindow* form) {
        return {Field(form, 12)->text(), Field(form, 13)->text(), Field(form, 14)->text()};
    }
    // Creates the folder first, because SetUp removed only the file and the folder may not exist.
    // The ASSERT returns only from this helper.
    static void WriteStore(const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(FieldStorePath()).absolutePath());
        QFile file(FieldStorePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    FakeDialogs dialogs;
};

// The solver receives x = Text1, y = Text2, and B84 packed from Text4, Text5 and Text6. For the
// defaults 31, 00, 30.774 that gives 31 + 0.00 + 0.0030774 = 31.0030774, and L84 is packed the
// same way from Text7 to Text9 (110.2023752). L0 is Text11, H is Text3 and H84 is Text10. The
// datum code follows the checked option.
TEST_F(CalculatorWindowTest, DesignAndDefaultsReachTheSolver) {
    CalculatorWindow* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("DxDyDz计算"));
    EXPECT_EQ(form->size(), QSize(386, 183));  // 5790 × 2745 twips
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_EQ(form->inputTexts(), (FieldTexts{"3500532", "437330", "2600", "31", "00", "30.774",
                                              "110", "20", "23.752", "2600", "111"}));
    EXPECT_EQ(Field(form, 1)->geometry(), QRect(40, 0, 73, 25));
    EXPECT_EQ(Field(form, 11)->geometry(), QRect(280, 64, 65, 25));
    EXPECT_TRUE(form->findChild<QRadioButton*>("Option1")->isChecked());
    EXPECT_FALSE(form->findChild<QRadioButton*>("Option2")->isChecked());
    EXPECT_EQ(form->findChild<QRadioButton*>("Option2")->text(), QStringLiteral("80坐标"));
    EXPECT_EQ(form->findChild<QPushButton*>("Command1")->text(), QStringLiteral("计  算"));
    EXPECT_EQ(form->findChild<QPushButton*>("Command2")->text(), QStringLiteral("帮  助"));
    EXPECT_EQ(form->findChild<QPushButton*>("Command3")->text(), QStringLiteral("关  闭"));
    EXPECT_EQ(form->focusWidget(), form->findChild<QPushButton*>("Command1"));
    for (int i = 0; i <= 16; ++i) {
        EXPECT_NE(form->findChild<QLabel*>(QStringLiteral("Label1_%1").arg(i)), nullptr) << i;
    }
    for (int number = 12; number <= 14; ++number) {
        EXPECT_TRUE(Field(form, number)->text().isEmpty());
        EXPECT_EQ(Field(form, number)->palette().color(QPalette::Base), QColor(255, 192, 128));
    }

    std::vector<std::string> codes;
    double got[7] = {};
    form->setSolverForTest([&](double x, double y, double B84, double L84, double L0, double H,
                               double H84, double& DX, double& DY, double& DZ,
                               std::string_view code) {
        const double values[7] = {x, y, B84, L84, L0, H, H84};
        std::copy(values, values + 7, got);
        codes.emplace_back(code);
        DX = DY = DZ = 0;
    });
    Click(form, "Command1");
    EXPECT_EQ(got[0], 3500532);
    EXPECT_EQ(got[1], 437330);
    EXPECT_DOUBLE_EQ(got[2], 31.0030774);
    EXPECT_DOUBLE_EQ(got[3], 110.2023752);
    EXPECT_EQ(got[4], 111);
    EXPECT_EQ(got[5], 2600);
    EXPECT_EQ(got[6], 2600);
    QTest::mouseClick(form->findChild<QRadioButton*>("Option2"), Qt::LeftButton);
    EXPECT_FALSE(form->findChild<QRadioButton*>("Option1")->isChecked());
    Click(form, "Command1");
    EXPECT_EQ(form->findChild<QRadioButton*>("Option3")->text(), QStringLiteral("2000坐标"));
    QTest::mouseClick(form->findChild<QRadioButton*>("Option3"), Qt::LeftButton);
    EXPECT_FALSE(form->findChild<QRadioButton*>("Option2")->isChecked());
    Click(form, "Command1");
    EXPECT_EQ(codes, (std::vector<std::string>{"54", "80", "2000"}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Computing only fills the result fields; the store file stays absent until the window is closed
// or stored.
TEST_F(CalculatorWindowTest, ExampleComputesTheShift) {
    CalculatorWindow* form = Open();
    Type(form, kExample);
    Click(form, "Command1");
    EXPECT_EQ(Results(form), (QStringList{"78.268", "-94.685", "-57.174"}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(testing_support::ReadFieldStore().isEmpty());  // computing does not store
}

// Fields are checked in input order and only the first bad one is reported and focused. Text11's
// "abc" surfaces only once Text1 is valid again. Results from the earlier computation stay
// untouched.
TEST_F(CalculatorWindowTest, FirstBadFieldGetsMessageAndFocusOnly) {
    CalculatorWindow* form = Open();
    Type(form, kExample);
    Click(form, "Command1");
    const FieldTexts before = form->inputTexts();

    Field(form, 1)->setText("");
    Field(form, 11)->setText("abc");
    Click(form, "Command1");
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("请输入有效 X 数据")});
    EXPECT_EQ(form->focusWidget(), Field(form, 1));
    EXPECT_EQ(Results(form), (QStringList{"78.268", "-94.685", "-57.174"}));

    dialogs.messages.clear();
    Field(form, 1)->setText(before[0]);
    Click(form, "Command1");
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("请输入有效 Lo 数据")});
    EXPECT_EQ(form->focusWidget(), Field(form, 11));
}

// A solver that throws yields one message listing each field with its value, and the previous
// results remain. Resetting to an empty solver and changing H is then expected to change DZ, so
// the window keeps computing after a failure.
TEST_F(CalculatorWindowTest, ComputationFailureKeepsResultsAndWindowUsable) {
    CalculatorWindow* form = Open();
    Type(form, kExample);
    Click(form, "Command1");
    form->setSolverForTest([](double, double, double, double, double, double, double, double&,
                              double&, double&,
                              std::string_view) { throw ArithmeticError("division by zero"); });
    Click(form, "Command1");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("计算失败：X 3500532、Y 437330、")))
        << dialogs.messages[0].toStdString();  // the fields, with their values
    EXPECT_EQ(Results(form), (QStringList{"78.268", "-94.685", "-57.174"}));
    form->setSolverForTest({});
    Field(form, 3)->setText("2500");
    Click(form, "Command1");
    EXPECT_NE(Field(form, 14)->text(), QStringLiteral("-57.174"));
}

// Closing with Command3 only hides the window: the host keeps the same object. The fields as
// typed, including the emptied Text2, are stored. A store rewritten afterwards is not read on the
// next Show, so inputs, results and the chosen datum all survive.
TEST_F(CalculatorWindowTest, CloseButtonHidesStoresAndShowKeepsEverything) {
    CalculatorWindow* form = Open();
    Type(form, kExample);
    Field(form, 1)->setText("3500000");
    QTest::mouseClick(form->findChild<QRadioButton*>("Option2"), Qt::LeftButton);
    Click(form, "Command1");
    const QStringList results = Results(form);
    ASSERT_FALSE(results[0].isEmpty());
    Field(form, 2)->setText("");  // emptied after computing
    const FieldTexts typed = form->inputTexts();

    Click(form, "Command3");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(CalculatorHost::Window(), form);
    EXPECT_FALSE(CalculatorHost::IsVisible());

    const calculator::Fields stored =
        calculator::ParseStoreText(testing_support::ReadFieldStore().toStdString());
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(QString::fromStdString(stored[i]), typed[i]) << i;
    }
    WriteStore("[TEXT]\r\nText1=1\r\n");  // not read again by Show

    CalculatorHost::Show();
    EXPECT_EQ(CalculatorHost::Window(), form);
    EXPECT_TRUE(CalculatorHost::IsVisible());
    EXPECT_EQ(form->inputTexts(), typed);
    EXPECT_EQ(Results(form), results);
    EXPECT_TRUE(form->findChild<QRadioButton*>("Option2")->isChecked());
}

// The close box stores the fields and destroys the window: the host forgets it at once and the
// object is gone after deferred deletes. Reopening reads the stored texts, including the empty and
// non-numeric ones, but the results start empty and the datum is back to Option1, since it is not
// stored.
TEST_F(CalculatorWindowTest, CloseBoxStoresDestroysAndShowReloads) {
    CalculatorWindow* form = Open();
    Type(form, kExample);
    Field(form, 4)->setText("");
    Field(form, 5)->setText("三十");
    QTest::mouseClick(form->findChild<QRadioButton*>("Option2"), Qt::LeftButton);
    Click(form, "Command1");
    const FieldTexts typed = form->inputTexts();

    QPointer<CalculatorWindow> closed = form;
    form->close();
    EXPECT_EQ(CalculatorHost::Window(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());

    form = Open();
    EXPECT_EQ(form->inputTexts(), typed);
    EXPECT_EQ(Results(form), (QStringList{"", "", ""}));
    EXPECT_TRUE(form->findChild<QRadioButton*>("Option1")->isChecked());
}

// A store with only Text1 fills that field and leaves Text2 to Text11 empty, so computing stops at
// Y. Saving keeps the file's CR LF layout and key order and writes the missing keys with empty
// values.
TEST_F(CalculatorWindowTest, LoadFromStore) {
    WriteStore("[TEXT]\r\nText1=5");
    CalculatorWindow* form = Open();
    EXPECT_EQ(Field(form, 1)->text(), QStringLiteral("5"));
    for (int number = 2; number <= 11; ++number) {
        EXPECT_TRUE(Field(form, number)->text().isEmpty()) << number;
    }
    Click(form, "Command1");
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("请输入有效 Y 数据")});

    // The next save keeps the file's layout and adds the missing keys.
    Field(form, 2)->setText("437330");
    Click(form, "Command3");
    const QByteArray bytes = testing_support::ReadFieldStore();
    EXPECT_TRUE(bytes.startsWith("[TEXT]\r\nText1=5\r\nText2=437330\r\nText3=\r\n"))
        << bytes.data();
}

// With no window open nothing is written, not even the file. After a hide and Show, StoreIfOpen
// writes the current texts, including ones typed since the last Command3.
TEST_F(CalculatorWindowTest, StoreIfOpenWritesTheFields) {
    CalculatorHost::StoreIfOpen();  // no calculator: nothing written
    EXPECT_FALSE(QFile::exists(FieldStorePath()));

    CalculatorWindow* form = Open();
    Click(form, "Command3");
    CalculatorHost::Show();
    Field(form, 2)->setText("654321");  // typed after the last "关  闭"
    Field(form, 3)->setText("");
    CalculatorHost::StoreIfOpen();
    const calculator::Fields stored =
        calculator::ParseStoreText(testing_support::ReadFieldStore().toStdString());
    EXPECT_EQ(stored[0], "3500532");
    EXPECT_EQ(stored[1], "654321");
    EXPECT_EQ(stored[2], "");
}

// A second help click reuses the one help window rather than opening another. That window is
// top-level, opens on the calculator section, and shows the help text with its CR LF turned into
// LF.
TEST_F(CalculatorWindowTest, HelpTwiceGivesOneHelpWindow) {
    CalculatorWindow* form = Open();
    Click(form, "Command2");
    Click(form, "Command2");
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        count += qobject_cast<HelpWindow*>(w) != nullptr;
    }
    EXPECT_EQ(count, 1);
    ASSERT_NE(HelpHost::Window(), nullptr);
    EXPECT_TRUE(HelpHost::Window()->isVisible());
    EXPECT_EQ(HelpHost::Window()->parentWidget(), nullptr);
    // Its own section: the calculator's text as it always was.
    EXPECT_EQ(HelpHost::Window()->currentSection(), help::Section::kCalculator);
    const QString text = QString::fromUtf8(help::kHelpText.data(), help::kHelpText.size());
    EXPECT_EQ(HelpHost::Window()->sectionText()->toPlainText(),
              QString(text).replace(QStringLiteral("\r\n"), "\n"));
}

// Every result the fields are checked for, up to kLongestResult, must show whole in each result
// field. Each field must sit inside the window, clear of the buttons and of its label, which is
// Label1_(number + 2). The field's tooltip must repeat its text, and the font must stay at 9 px or
// more.
TEST_F(CalculatorWindowTest, ResultFieldsShowEveryResultWholeWithATooltip) {
    CalculatorWindow* form = Open();
    // Results the checked fields can give, up to the longest of all.
    const QStringList values = {QStringLiteral("0.000"), QStringLiteral("-12345.678"),
                                QStringLiteral("-1810209.635"), QStringLiteral("-7328083.618"),
                                QString::fromLatin1(calculator::kLongestResult.data(),
                                                    qsizetype(calculator::kLongestResult.size()))};
    for (int number : {12, 13, 14}) {
        QLineEdit* result = Field(form, number);
        // Inside the window, clear of the buttons and of its dx/dy/dz label.
        EXPECT_TRUE(form->rect().contains(result->geometry())) << number;
        for (const char* button : {"Command1", "Command2", "Command3", "ApplyButton"}) {
            EXPECT_FALSE(form->findChild<QPushButton*>(button)->geometry().intersects(
                result->geometry()))
                << number << " " << button;
        }
        auto* label = form->findChild<QLabel*>(QStringLiteral("Label1_%1").arg(number + 2));
        EXPECT_FALSE(label->geometry().intersects(result->geometry())) << number;
        for (const QString& value : values) {
            result->setText(value);
            EXPECT_TRUE(testing_support::ShowsWhole(*result, value))
                << number << " " << value.toStdString() << ": "
                << result->fontMetrics().horizontalAdvance(value) << " px in "
                << testing_support::LineEditTextRoom(*result);
            EXPECT_EQ(result->toolTip(), value) << number;
        }
        EXPECT_GE(result->font().pixelSize(), 9) << number << ": still readable";
    }
}

// Return in an input field computes, Enter on a focused button presses it, and Escape acts as
// Command3: it hides the window, keeps the host's pointer and writes the store. Waiting for
// activation is needed because the key events go to the active window.
TEST_F(CalculatorWindowTest, ReturnComputesEnterPressesButtonsEscapeCloses) {
    CalculatorWindow* form = Open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    Type(form, kExample);
    Field(form, 5)->setFocus();
    QTest::keyClick(Field(form, 5), Qt::Key_Return);
    EXPECT_EQ(Results(form), (QStringList{"78.268", "-94.685", "-57.174"}));

    auto* help = form->findChild<QPushButton*>(QStringLiteral("Command2"));
    help->setFocus();
    QTest::keyClick(help, Qt::Key_Enter);
    ASSERT_NE(HelpHost::Window(), nullptr);
    EXPECT_TRUE(HelpHost::Window()->isVisible());

    // Escape is "关  闭": hidden, fields stored, nothing lost.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(CalculatorHost::Window(), form);
    EXPECT_FALSE(testing_support::ReadFieldStore().isEmpty());
}

// "应  用" sends the results as shown, with the chosen datum; before any
// result it asks for a computation and sends nothing.
TEST_F(CalculatorWindowTest, ApplySendsTheShownResultsOnlyOnceComputed) {
    // The first click, before any computation, emits nothing and shows exactly one message. After
    // computing with Option2 checked, the signal carries Datum::kXian1980, and its dx and dz print
    // to three decimals exactly as Text12 and Text14 show them; the rotations and scale make it a
    // three-parameter shift.
    CalculatorWindow* form = Open();
    QSignalSpy applied(form, &CalculatorWindow::applyRequested);
    Click(form, "ApplyButton");
    EXPECT_EQ(applied.count(), 0);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0], "请先按“计  算”求出 dx、dy、dz");

    Type(form, kExample);
    form->findChild<QRadioButton*>("Option2")->setChecked(true);
    Click(form, "Command1");
    Click(form, "ApplyButton");
    ASSERT_EQ(applied.count(), 1);
    const auto applied0 = applied[0][0].value<Shift>();
    EXPECT_EQ(applied0.datum, Datum::kXian1980);
    const SevenParameters shift = applied0.parameters;
    EXPECT_EQ(QString::number(shift.dx, 'f', 3), Results(form)[0]);
    EXPECT_EQ(QString::number(shift.dz, 'f', 3), Results(form)[2]);
    EXPECT_TRUE(shift.IsThreeParameter());
}

}  // namespace
}  // namespace wayfrel
