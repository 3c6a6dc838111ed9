#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "io/saved_store.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/test_application.h"
#include "ui/transform/batch_dialog.h"
#include "ui/transform/system_editor.h"
#include "ui/transform/transform_window.h"

namespace wayfrel {
namespace {

class TransformWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::EnsureWindowTestProcess();
        SetDialogs(&dialogs_);
    }
    void TearDown() override { SetDialogs(nullptr); }
    testing_support::FakeDialogs dialogs_;
};

// A pasted list converted by zone change (PROJ: 3505285.4105, 20165260.1018)
// and saved as CASS.
TEST_F(TransformWindowTest, ConvertsAPastedListAndSavesIt) {
    TransformWindow window;
    window.sourceBox()->setCurrentText("bj54:zone3=38");
    window.targetBox()->setCurrentText("bj54:zone6=20");
    window.pointsEdit()->setPlainText("点名,X,Y,H\nP1,3500000,38450000,50\n");
    window.findChild<QPushButton*>("convertButton")->click();
    EXPECT_EQ(window.resultEdit()->toPlainText(), "P1,3505285.410,20165260.102,50.000\n");
    EXPECT_TRUE(window.statusText().contains("已转换 1 点")) << window.statusText().toStdString();

    QTemporaryDir folder;
    dialogs_.nextPath = folder.filePath("out.dat");
    dialogs_.nextFilter = "CASS坐标文件 (*.dat)";
    window.findChild<QPushButton*>("saveButton")->click();
    QFile saved(dialogs_.nextPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), "P1,,20165260.102,3505285.410,50.000\r\n");
}

TEST_F(TransformWindowTest, NamesTheBadLineAndTheBadSystem) {
    TransformWindow window;
    window.sourceBox()->setCurrentText("bj54:zone3=38");
    window.targetBox()->setCurrentText("wgs84");
    window.pointsEdit()->setPlainText("P1,3500000,38450000\nP2,abc,38450000\n");
    window.findChild<QPushButton*>("convertButton")->click();
    EXPECT_TRUE(window.statusText().contains("第2行")) << window.statusText().toStdString();
    EXPECT_FALSE(window.findChild<QPushButton*>("saveButton")->isEnabled());
    window.targetBox()->setCurrentText("bj54:zone3=38,k0=2");
    window.findChild<QPushButton*>("convertButton")->click();
    EXPECT_TRUE(window.statusText().contains("目标坐标系")) << window.statusText().toStdString();
    EXPECT_TRUE(window.statusText().contains("k0")) << window.statusText().toStdString();
}

// 打开 reads a sheet by its headings (plane or geographic as the source is),
// converted as a pasted list; a bad cell names the sheet, row and column.
TEST_F(TransformWindowTest, OpensASheetByItsHeadings) {
    QTemporaryDir folder;
    QFile sheet(folder.filePath("p.csv"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("H,Y,点名,X\n50,38450000,P1,3500000\n");
    sheet.close();
    TransformWindow window;
    window.sourceBox()->setCurrentText("bj54:zone3=38");
    window.targetBox()->setCurrentText("bj54:zone6=20");
    dialogs_.nextOpenPath = sheet.fileName();
    window.findChild<QPushButton*>("openButton")->click();
    ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join('|').toStdString();
    EXPECT_EQ(window.pointsEdit()->toPlainText(), "P1,3500000,38450000,50\n");
    window.findChild<QPushButton*>("convertButton")->click();
    EXPECT_EQ(window.resultEdit()->toPlainText(), "P1,3505285.410,20165260.102,50.000\n");

    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly | QIODevice::Truncate));
    sheet.write("纬度,经度,点名\n31.6,110.3,K1\n31.6,11O.3,K2\n");
    sheet.close();
    window.sourceBox()->setCurrentText("wgs84");
    window.findChild<QPushButton*>("openButton")->click();
    ASSERT_EQ(dialogs_.messages.size(), 1);
    EXPECT_EQ(dialogs_.messages[0], "p.csv 第3行 B列：“11O.3”不是有效的经度");
}

// Each bad field is refused with its name; the dialog stays open.
TEST_F(TransformWindowTest, EditorRefusesABadFieldByName) {
    struct Case {
        const char* field;
        const char* text;
        const char* named;
    };
    const Case cases[] = {
        {"h0Edit", "9500", "投影面高程 H0"},
        {"h0Edit", "-600", "投影面高程 H0"},
        {"k0Edit", "1.5", "中央子午线比例 k0"},
        {"loEdit", "190", "中央子午线 Lo"},
        {"dxEdit", "abc", "DX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        SystemEditor editor;
        editor.findChild<QLineEdit*>(c.field)->setText(c.text);
        editor.acceptFields();
        EXPECT_NE(editor.result(), QDialog::Accepted);
        const QString error = editor.findChild<QLabel*>("errorLabel")->text();
        EXPECT_TRUE(error.startsWith(c.named)) << error.toStdString();
    }
    SystemEditor custom;
    custom.findChild<QComboBox*>("datumBox")->setCurrentText("custom");
    custom.findChild<QLineEdit*>("aEdit")->setText("637814");
    custom.acceptFields();
    EXPECT_TRUE(custom.findChild<QLabel*>("errorLabel")->text().startsWith("长半轴 a"));
    custom.findChild<QLineEdit*>("aEdit")->setText("6378140");
    custom.findChild<QLineEdit*>("rfEdit")->setText("200");
    custom.acceptFields();
    EXPECT_TRUE(custom.findChild<QLabel*>("errorLabel")->text().startsWith("扁率倒数 1/f"));
}

TEST_F(TransformWindowTest, EditorSavesANamedSystem) {
    SystemEditor editor;
    editor.findChild<QLineEdit*>("nameEdit")->setText("城建坐标");
    editor.findChild<QLineEdit*>("h0Edit")->setText("2000");
    editor.findChild<QLineEdit*>("fnEdit")->setText("-3000000");
    editor.acceptFields();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.chosenText(), "城建坐标");
    EXPECT_EQ(LoadSavedSystem("城建坐标").system.projection->projectionHeight, 2000.0);
}

// Escape, wherever the keyboard focus is, closes the window as in every
// other window.
TEST_F(TransformWindowTest, EscapeClosesIt) {
    TransformWindow window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.pointsEdit()->setFocus();
    QTest::keyClick(window.pointsEdit(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// 打开 a GBK submission file (坐标报盘): the source system from its header;
// 转换 shows the new file and its area table; 保存 writes it in GBK, every
// line but the header's system as it was.
TEST_F(TransformWindowTest, ConvertsASubmissionFileAndSavesItInItsEncoding) {
    TransformWindow window;
    window.targetBox()->setCurrentText("cgcs2000:zone3=38");
    dialogs_.nextOpenPath = WAYFREL_FIXTURES_DIR "/parcels/twelve-fields-hole-gbk.txt";
    window.findChild<QPushButton*>("openButton")->click();
    ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join('|').toStdString();
    EXPECT_EQ(window.sourceBox()->currentText(), "xa80:zone3=38,prefix=no");
    EXPECT_TRUE(window.pointsEdit()->toPlainText().contains("东岗村地块"));
    window.findChild<QPushButton*>("convertButton")->click();
    EXPECT_TRUE(window.resultEdit()->toPlainText().contains("坐标系=2000国家大地坐标系"))
        << window.statusText().toStdString();
    EXPECT_FALSE(window.areaEdit()->isHidden());
    EXPECT_TRUE(window.areaEdit()->toPlainText().contains("T-07\t东岗村地块\t8\t7800.259\t0.7800"))
        << window.areaEdit()->toPlainText().toStdString();

    QTemporaryDir folder;
    dialogs_.nextPath = folder.filePath("new.txt");
    window.findChild<QPushButton*>("saveButton")->click();
    QFile saved(dialogs_.nextPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // GBK 坐标系=2000国家大地坐标系, LF line ends as the input has.
    EXPECT_TRUE(bytes.contains(
        "\xd7\xf8\xb1\xea\xcf\xb5=2000\xb9\xfa\xbc\xd2\xb4\xf3\xb5\xd8\xd7\xf8\xb1\xea\xcf\xb5\n"));
    EXPECT_FALSE(bytes.contains('\r'));

    // Not a submission file any more once the box no longer opens with
    // [属性描述]: a point list again.
    window.pointsEdit()->setPlainText("P1,3500000,450000\n");
    window.findChild<QPushButton*>("convertButton")->click();
    EXPECT_TRUE(window.areaEdit()->isHidden());
}

// 批量转换…: a point list, a submission file and a broken file into a folder;
// a row per file, the summary; 取消 before the start converts nothing.
TEST_F(TransformWindowTest, ConvertsSeveralFilesWithARowEach) {
    QTemporaryDir folder;
    const auto write = [&](const char* name, const char* text) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    const QString list = write("a.txt", "P1,3500000,38450000\nP2,3500010,38450000\n");
    const QString broken = write("b.txt", "P1,3500000,38450000\nP2,35OOOOO,38450000\n");
    const QString parcels = folder.filePath("c.txt");
    QFile::copy(WAYFREL_FIXTURES_DIR "/parcels/twelve-fields-hole-gbk.txt", parcels);
    QDir(folder.path()).mkdir("out");

    TransformWindow window;
    window.sourceBox()->setCurrentText("xa80:zone3=38");
    window.targetBox()->setCurrentText("cgcs2000:zone3=38");
    dialogs_.nextOpenPaths = {list, broken, parcels};
    dialogs_.nextFolder = folder.filePath("out");
    window.findChild<QPushButton*>("batchButton")->click();
    auto* dialog = window.findChild<BatchDialog*>("batchDialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isFinished(); }, 20000));
    EXPECT_EQ(dialog->table()->item(0, 1)->text(), "2个点");
    EXPECT_TRUE(dialog->table()->item(1, 1)->text().startsWith("失败：第2行"))
        << dialog->table()->item(1, 1)->text().toStdString();
    EXPECT_EQ(dialog->table()->item(2, 1)->text(), "1块地，10个界址点");
    EXPECT_EQ(dialog->statusText(), "共3个文件：成功2个，失败1个");
    EXPECT_TRUE(QFile::exists(folder.filePath("out/a.txt")));
    EXPECT_FALSE(QFile::exists(folder.filePath("out/b.txt")));
    EXPECT_TRUE(QFile::exists(folder.filePath("out/c.txt")));

    int calls = 0;
    BatchDialog cancelled(PlanBatch({{list, QFile::encodeName(list)}}, folder.filePath("out")),
                          [&](const QByteArray&, const QByteArray&) {
                              ++calls;
                              return FileOutcome{true, "?"};
                          });
    cancelled.cancel();
    cancelled.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled.isFinished(); }, 20000));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(cancelled.table()->item(0, 1)->text(), "未转换（已取消）");
}

}  // namespace
}  // namespace wayfrel
