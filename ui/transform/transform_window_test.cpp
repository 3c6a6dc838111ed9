#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <utility>

#include "io/saved_store.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/test_application.h"
#include "text/system_spelling.h"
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

// Beside each system, the height its H holds: normal with a height model,
// ellipsoidal without; nothing while a box names no system.
TEST_F(TransformWindowTest, ShowsWhichHeightEachSideHolds) {
    TransformWindow window;
    QLabel* source = window.findChild<QLabel*>("sourceHeightLabel");
    QLabel* target = window.findChild<QLabel*>("targetHeightLabel");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    const struct {
        const char* spelling;
        QString shown;
    } cases[] = {
        {"wgs84", QStringLiteral("H：大地高")},
        {"bj54:zone3=38", QStringLiteral("H：大地高")},
        {"cgcs2000:zone3=38,geoid=egm96", QStringLiteral("H：正常高")},
        {"bj54:zone3=38,k0=2", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spelling);
        window.sourceBox()->setCurrentText(c.spelling);
        window.targetBox()->setCurrentText(c.spelling);
        EXPECT_EQ(source->text(), c.shown);
        EXPECT_EQ(target->text(), c.shown);
    }
    window.sourceBox()->setCurrentText("wgs84");
    EXPECT_EQ(source->text(), QStringLiteral("H：大地高"));
    EXPECT_TRUE(target->text().isEmpty());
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
    custom.findChild<QComboBox*>("datumBox")->setCurrentText("自定义椭球");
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

// 打开文件… reads .txt and .dat lists as the main window's 打开点列表… does
// (a .txt was refused as "不是有效的txt文件"); a CASS .dat keeps its rows,
// which the list reader here takes; Ctrl+Z brings back what was typed.
TEST_F(TransformWindowTest, OpensTxtAndDatListsAndCtrlZBringsTheTypedListBack) {
    QTemporaryDir folder;
    const std::pair<const char*, const char*> files[] = {
        {"p.txt", "P1,3500000,38450000,50\r\n"},
        {"p.dat", "P1,,38450000,3500000,50\r\n"},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        TransformWindow window;
        window.sourceBox()->setCurrentText("bj54:zone3=38");
        window.targetBox()->setCurrentText("bj54:zone6=20");
        window.pointsEdit()->clear();
        QTest::keyClicks(window.pointsEdit(), "K9,1,2");
        dialogs_.nextOpenPath = file.fileName();
        window.findChild<QPushButton*>("openButton")->click();
        ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join('|').toStdString();
        window.findChild<QPushButton*>("convertButton")->click();
        EXPECT_EQ(window.resultEdit()->toPlainText(), "P1,3505285.410,20165260.102,50.000\n")
            << window.statusText().toStdString();
        QTest::keyClick(window.pointsEdit(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(window.pointsEdit()->toPlainText(), "K9,1,2");
    }
}

// A result belongs to the list and the systems it was made from: a change of
// either (a saved system edited elsewhere too) clears it, and 保存结果… then
// writes nothing.
TEST_F(TransformWindowTest, AResultIsSavedOnlyForTheInputsItWasMadeFrom) {
    SaveSystem({"本地38", ParseSystemSpelling("bj54:zone3=38")});
    TransformWindow window;
    auto* convert = window.findChild<QPushButton*>("convertButton");
    auto* save = window.findChild<QPushButton*>("saveButton");
    const auto converted = [&] {
        window.sourceBox()->setCurrentText("本地38");
        window.targetBox()->setCurrentText("bj54:zone6=20");
        window.pointsEdit()->setPlainText("P1,3500000,38450000,50\n");
        convert->click();
        return save->isEnabled() && !window.resultEdit()->toPlainText().isEmpty();
    };
    const std::function<void()> changes[] = {
        [&] { window.targetBox()->setCurrentText("cgcs2000:zone3=38"); },
        [&] { window.sourceBox()->setCurrentText("bj54:zone3=38"); },
        [&] { window.pointsEdit()->appendPlainText("P2,3500100,38450000"); },
        [&] {
            SaveSystem({"本地38", ParseSystemSpelling("bj54:zone3=38,dx=10")});
        },
    };
    int index = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(index++);
        ASSERT_TRUE(converted()) << window.statusText().toStdString();
        change();
        EXPECT_FALSE(save->isEnabled());
        EXPECT_TRUE(window.resultEdit()->toPlainText().isEmpty());
        EXPECT_TRUE(window.statusText().contains("重新")) << window.statusText().toStdString();
        QTemporaryDir folder;
        dialogs_.nextPath = folder.filePath("stale.txt");
        window.saveResult();
        EXPECT_FALSE(QFile::exists(dialogs_.nextPath));
        EXPECT_EQ(dialogs_.asks, 0);
    }
}

// The editor lists its datums in Chinese, names the field it refuses (a
// comma for a decimal point is DX's, not 基准's; a Lo that is no number is
// called so, zone box or not), and the message stands in view with the focus
// on the field.
TEST_F(TransformWindowTest, EditorNamesTheFieldItRefusesInView) {
    SystemEditor editor;
    auto* datums = editor.findChild<QComboBox*>("datumBox");
    QStringList shown;
    for (int i = 0; i < datums->count(); ++i) {
        shown << datums->itemText(i);
    }
    EXPECT_EQ(shown, QStringList({"北京54", "西安80", "CGCS2000", "WGS-84", "自定义椭球"}));
    struct Case {
        const char* field;
        const char* text;
        bool zone;
        const char* message;
    };
    const Case cases[] = {
        {"dxEdit", "1,5", false, "DX：“1,5”不是数字（小数点请用“.”）"},
        {"loEdit", "abc", true, "中央子午线 Lo：“abc”不是数字"},
        {"loEdit", "abc", false, "中央子午线 Lo：“abc”不是数字"},
        {"ppmEdit", "", false, "尺度 K：“”不是数字"},
    };
    editor.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        editor.showSystem(ParseSystemSpelling("bj54:zone3=38"));
        editor.findChild<QCheckBox*>("prefixBox")->setChecked(c.zone);
        auto* field = editor.findChild<QLineEdit*>(c.field);
        field->setText(QString::fromUtf8(c.text));
        editor.acceptFields();
        EXPECT_NE(editor.result(), QDialog::Accepted);
        auto* error = editor.findChild<QLabel*>("errorLabel");
        EXPECT_EQ(error->text(), QString::fromUtf8(c.message));
        EXPECT_FALSE(error->visibleRegion().isEmpty());
        EXPECT_TRUE(field->hasFocus() || !editor.isActiveWindow());
    }
    // The datum chosen by its name is the spelling's code.
    editor.showSystem(ParseSystemSpelling("xa80:lo=111"));
    EXPECT_EQ(datums->currentText(), "西安80");
    editor.findChild<QLineEdit*>("nameEdit")->setText("西安111");
    editor.acceptFields();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(LoadSavedSystem("西安111").system.datum, Datum::kXian1980);
}

// 旋转约定: position-vector rotations are saved as such (conv=pv) and held in
// the coordinate-frame sense.
TEST_F(TransformWindowTest, EditorTakesTheRotationsSense) {
    SystemEditor editor;
    editor.findChild<QLineEdit*>("nameEdit")->setText("位置向量");
    editor.findChild<QLineEdit*>("rxEdit")->setText("1.5");
    editor.findChild<QComboBox*>("convBox")->setCurrentIndex(1);
    editor.acceptFields();
    ASSERT_EQ(editor.result(), QDialog::Accepted);
    const CoordinateSystem saved = LoadSavedSystem("位置向量").system;
    EXPECT_TRUE(saved.positionVector);
    EXPECT_EQ(saved.toWgs84.rx, -1.5);
    SystemEditor again;
    again.showSystem(saved);
    EXPECT_EQ(again.findChild<QLineEdit*>("rxEdit")->text(), "1.5");
    EXPECT_EQ(again.findChild<QComboBox*>("convBox")->currentIndex(), 1);
}

// 导入… reads an ArcGIS .prj into the fields as Wayfrel's own system; the
// height model's field goes into the system; 复制PROJ puts the definition a
// GIS needs (the zone number in the false easting) on the clipboard; a file
// that is no definition is named in the error line.
TEST_F(TransformWindowTest, EditorImportsAPrjAndCopiesTheDefinition) {
    SystemEditor editor;
    dialogs_.nextOpenPath =
        QStringLiteral(WAYFREL_FIXTURES_DIR "/prj/CGCS2000_3_Degree_GK_Zone_38.prj");
    editor.findChild<QPushButton*>("importButton")->click();
    EXPECT_EQ(dialogs_.opens, 1);
    editor.findChild<QLineEdit*>("geoidEdit")->setText("egm96");
    editor.findChild<QPushButton*>("copyProjButton")->click();
    const QString proj = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(proj.contains("+proj=tmerc") && proj.contains("+x_0=38500000"))
        << proj.toStdString();
    editor.acceptFields();
    ASSERT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.chosenText(), "cgcs2000:zone3=38,geoid=egm96");

    SystemEditor broken;
    dialogs_.nextOpenPath = QStringLiteral(WAYFREL_FIXTURES_DIR "/geoid/make_fixtures.py");
    broken.findChild<QPushButton*>("importButton")->click();
    EXPECT_TRUE(broken.findChild<QLabel*>("errorLabel")->text().contains("make_fixtures.py"));
}

// 选择… beside 高程异常模型 takes a grid file of any of the formats, read as
// it is chosen: one that is no grid is refused saying what is wrong and the
// field keeps its model; a saved system whose grid has gone says so when it
// is opened and is not accepted.
TEST_F(TransformWindowTest, EditorChoosesAGridFileAndSaysWhenItIsGone) {
    SystemEditor editor;
    auto* geoid = editor.findChild<QLineEdit*>("geoidEdit");
    auto* error = editor.findChild<QLabel*>("errorLabel");
    for (const char* file : {"small.byn", "small.bin", "small.ggf", "small.tif"}) {
        dialogs_.nextOpenPath = QStringLiteral(WAYFREL_FIXTURES_DIR "/geoid/") + file;
        editor.findChild<QPushButton*>("geoidButton")->click();
        EXPECT_EQ(geoid->text(), dialogs_.nextOpenPath);
        EXPECT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join(u'\n').toStdString();
    }
    dialogs_.nextOpenPath = QStringLiteral(WAYFREL_FIXTURES_DIR "/geoid/make_fixtures.py");
    editor.findChild<QPushButton*>("geoidButton")->click();
    ASSERT_EQ(dialogs_.messages.size(), 1);
    EXPECT_TRUE(dialogs_.messages[0].contains("make_fixtures.py") &&
                dialogs_.messages[0].contains("不是可读的格网"))
        << dialogs_.messages[0].toStdString();
    EXPECT_TRUE(geoid->text().endsWith("small.tif"));

    QTemporaryDir folder;
    const QString gone = folder.filePath("site.gtx");
    ASSERT_TRUE(QFile::copy(QStringLiteral(WAYFREL_FIXTURES_DIR "/geoid/small.gtx"), gone));
    CoordinateSystem saved = ParseSystemSpelling("cgcs2000:zone3=38");
    saved.geoid.spelling = gone.toStdString();
    editor.showSystem(saved);
    EXPECT_TRUE(error->text().isEmpty()) << error->text().toStdString();
    QFile::remove(gone);
    editor.showSystem(saved);
    EXPECT_TRUE(error->text().contains("site.gtx") && error->text().contains("已不存在"))
        << error->text().toStdString();
    editor.acceptFields();
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(error->text().startsWith("高程异常模型：")) << error->text().toStdString();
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

// A folder dropped on the list box: its files in a batch (the output folder
// asked), a row per file; text dropped there stays text.
TEST_F(TransformWindowTest, ConvertsADroppedFolder) {
    QTemporaryDir folder;
    QDir(folder.path()).mkdir("in");
    QDir(folder.path()).mkdir("out");
    for (const auto& [name, text] : {std::pair{"a.txt", "P1,3500000,38450000\n"},
                                     std::pair{"b.txt", "P1,35OOOOO,38450000\n"}}) {
        QFile file(folder.filePath(QString("in/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    TransformWindow window;
    window.sourceBox()->setCurrentText("xa80:zone3=38");
    window.targetBox()->setCurrentText("cgcs2000:zone3=38");
    dialogs_.nextFolder = folder.filePath("out");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder.filePath("in"))});
    QWidget* target = window.pointsEdit()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    auto* dialog = window.findChild<BatchDialog*>("batchDialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isFinished(); }, 20000));
    ASSERT_EQ(dialog->table()->rowCount(), 2);
    EXPECT_EQ(dialog->table()->item(0, 1)->text(), "1个点");
    EXPECT_TRUE(dialog->table()->item(1, 1)->text().startsWith("失败：第1行"))
        << dialog->table()->item(1, 1)->text().toStdString();
    EXPECT_EQ(dialog->statusText(), "共2个文件：成功1个，失败1个");
    EXPECT_TRUE(QFile::exists(folder.filePath("out/a.txt")));
    EXPECT_TRUE(window.pointsEdit()->toPlainText().isEmpty());

    QMimeData text;
    text.setText("P9,3500000,38450000");
    QDragEnterEvent textEnter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &textEnter);
    QDropEvent textDrop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &textDrop);
    EXPECT_EQ(window.findChildren<BatchDialog*>().size(), 1);
}

}  // namespace
}  // namespace wayfrel
