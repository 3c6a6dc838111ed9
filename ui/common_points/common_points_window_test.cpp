/*
 * Drives CommonPointsWindow through real Qt input on a shown window: rows are pasted with Ctrl+V
 * from the clipboard, buttons are clicked by object name, and slots such as loadFile are called by
 * name. The fixture installs FakeDialogs before each test, so messages are recorded and file
 * choices are answered from nextPath or nextOpenPath instead of opening a dialog.
 * SampleCommonPointLines with kSampleSeven gives exact point pairs, so residuals can be expected
 * at 0.000 and a moved point must stand out as a blunder. The tests cover solving, blunder
 * marking, bad-cell messages, applying to a MainWindow, CSV and heading-based loading, the
 * four-parameter model, stale solutions and σ checks.
 */
#include "ui/common_points/common_points_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "calculator/common_point_report.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/test_application.h"
#include "text/local_model_text.h"
#include "ui/common/dialogs.h"
#include "ui/common_points/sample_common_points.h"
#include "ui/main/main_window.h"
#include "ui/main/seven_parameter_indicator.h"

// Lets gtest print a QString in a failed assertion as quoted text instead of raw bytes; it sits at
// global scope so that argument-dependent lookup for QString finds it.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace wayfrel {
namespace {

using samples::kSampleSeven;
using samples::SampleCommonPointLines;
using Window = CommonPointsWindow;

class CommonPointsWindowTest : public testing::Test {
  protected:
    // Runs once for the suite, before any fixture, and so before any window_ member is
    // constructed.
    static void SetUpTestSuite() { testing_support::EnsureWindowTestProcess(); }
    // Dialogs go to the fake before the window can raise one, and showing the window lets focus
    // and key clicks reach its table.
    void SetUp() override {
        SetDialogs(&dialogs_);
        window_.show();
    }
    // Clears the hook so no later code reaches dialogs_ after this fixture, its owner, is
    // destroyed.
    void TearDown() override { SetDialogs(nullptr); }

    // Looks the widget up by object name and dereferences it, so a renamed table fails here at
    // once.
    QTableWidget& table() { return *window_.findChild<QTableWidget*>("table"); }
    // Dereferences the item without a check: the tests rely on cells that were never typed in,
    // such as the row after the pasted ones, still having items with empty text.
    QString cell(int row, int column) { return table().item(row, column)->text(); }
    void click(const char* name) {
        // Clicks through QTest, so the button's own signal connections run, as for a user.
        QTest::mouseClick(window_.findChild<QPushButton*>(name), Qt::LeftButton);
    }
    // Puts `lines` on the clipboard and pastes them with Ctrl+V at the first cell.
    void paste(const std::vector<std::string>& lines) {
        // Ends each line with CRLF, as a spreadsheet copy does, so the last row also ends with a
        // line break.
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\r\n";
        }
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        // Starts the paste at row 0 in the name column, which is also the only start at which a
        // heading line would be skipped.
        table().setCurrentCell(0, Window::kName);
        table().setFocus();
        // Ctrl+V goes through the window's key handling rather than a direct pasteText call, so
        // the shortcut itself is tested.
        QTest::keyClick(&table(), Qt::Key_V, Qt::ControlModifier);
    }

    // Declared before window_, so the window is destroyed first and cannot report to a fake that
    // is already gone.
    testing_support::FakeDialogs dialogs_;
    Window window_;
};

TEST_F(CommonPointsWindowTest, ThreePastedRowsAreComputedIntoTheResidualColumns) {
    // Zeroing the rotations and the scale leaves only dx, dy and dz, so three-parameter data fit
    // exactly.
    SevenParameters three = kSampleSeven;
    three.rx = three.ry = three.rz = three.ppm = 0.0;
    paste(SampleCommonPointLines(3, three));
    ASSERT_EQ(cell(2, Window::kName), "G3");
    EXPECT_EQ(cell(3, Window::kName), "");
    // A fourth row typed and then deleted again is no point.
    table().item(3, Window::kName)->setText("X");
    table().setCurrentCell(3, Window::kName, QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(&table(), Qt::Key_Delete);
    EXPECT_EQ(cell(3, Window::kName), "");
    click("computeButton");
    ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join("\n").toStdString();
    // Rows 0 to 2 are the three points; the columns kNorth to kLeftOut are the five residual
    // columns.
    for (int row = 0; row < 3; ++row) {
        for (int column = Window::kNorth; column <= Window::kLeftOut; ++column) {
            // Exact data: every residual rounds to 0 mm (to the truncation of the angles).
            EXPECT_EQ(cell(row, column), "0.000") << row << "," << column;
        }
    }
    EXPECT_EQ(cell(3, Window::kNorth), "");
    // The translations come back to the millimetre, and the report leads with them.
    EXPECT_TRUE(window_.resultText().startsWith("--dx -15.200 --dy -120.400 --dz -40.600\n"))
        << window_.resultText().toStdString();
    EXPECT_TRUE(window_.findChild<QPushButton*>("applyButton")->isEnabled());
    // "复制结果" copies the whole text, residual table included.
    click("copyButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), window_.resultText());
    // The copied text holds one tab-separated residual line per point, with the same five values
    // as the table.
    EXPECT_TRUE(window_.resultText().contains("\nG2\t0.000\t0.000\t0.000\t0.000\t0.000\n"));
    // The box shows the parameters as a labelled table with units; "复制为命令"
    // copies them as the command's options.
    const QString box = window_.findChild<QPlainTextEdit*>("resultText")->toPlainText();
    // The box shows a labelled table with units, unlike resultText, which starts with the command
    // options.
    EXPECT_TRUE(box.startsWith("dx (m)\tdy (m)\tdz (m)\n-15.200\t-120.400\t-40.600\n"))
        << box.toStdString();
    EXPECT_FALSE(box.contains("--dx"));
    click("copyCommandButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "--dx -15.200 --dy -120.400 --dz -40.600");
    // Every residual heading has its unit.
    for (int column = Window::kNorth; column <= Window::kLeftOut; ++column) {
        EXPECT_TRUE(table().horizontalHeaderItem(column)->text().endsWith("(m)")) << column;
    }
}

TEST_F(CommonPointsWindowTest, TheMovedPointIsMarkedAndUncheckingItLeavesItOut) {
    // Point index 3 (G4) gets its X typed 20 m too large, the default of SampleCommonPointLines.
    paste(SampleCommonPointLines(6, kSampleSeven, /*moved=*/3));
    window_.findChild<QRadioButton*>("model7")->setChecked(true);
    click("computeButton");
    ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join("\n").toStdString();
    // Row 0 is not the moved point, so its colour is the reference for an unmarked row.
    const QColor normal = table().item(0, Window::kName)->background().color();
    for (int row = 0; row < 6; ++row) {
        const QString tip = table().item(row, Window::kX)->toolTip();
        if (row == 3) {
            EXPECT_NE(table().item(row, Window::kName)->background().color(), normal);
            EXPECT_TRUE(tip.contains("可能是粗差")) << tip.toStdString();
            // The left-out residual is above 19 m, close to the 20 m the X was moved.
            EXPECT_GT(cell(row, Window::kLeftOut).toDouble(), 19.0);
        } else {
            EXPECT_TRUE(tip.isEmpty()) << row << tip.toStdString();
        }
    }
    EXPECT_TRUE(window_.resultText().contains("粗差点：G4："))
        << window_.resultText().toStdString();

    // Unchecking 使用 leaves G4 out of the solution, but its row is still shown and still gets
    // residuals.
    table().item(3, Window::kUse)->setCheckState(Qt::Unchecked);
    click("computeButton");
    // Without it the others fit to the truncation of their angles (0.3 mm),
    // the shift comes back, and G4, still shown, still stands out.
    for (int row : {0, 1, 2, 4, 5}) {
        EXPECT_EQ(cell(row, Window::kHorizontal), "0.000") << row;
        EXPECT_TRUE(table().item(row, Window::kX)->toolTip().isEmpty()) << row;
    }
    // G4's residual against the solution from the five good points still shows the 20 m move.
    EXPECT_GT(cell(3, Window::kHorizontal).toDouble(), 19.0);
    EXPECT_FALSE(table().item(3, Window::kX)->toolTip().isEmpty());
    const QString report = window_.resultText();
    // The seven parameters of kSampleSeven come back: dx -15.2, rx 1.2 and a scale near 3.5 ppm.
    EXPECT_TRUE(report.startsWith("--dx -15.20")) << report.toStdString();
    EXPECT_TRUE(report.contains(" --rx 1.200")) << report.toStdString();
    EXPECT_TRUE(report.contains(" --ppm 3.49")) << report.toStdString();
    EXPECT_TRUE(window_.resultText().contains("G4（未用）"));
    const QString box = window_.findChild<QPlainTextEdit*>("resultText")->toPlainText();
    EXPECT_TRUE(
        box.startsWith("dx (m)\tdy (m)\tdz (m)\trx (″)\try (″)\trz (″)\t尺度 (ppm)\n-15.20"))
        << box.toStdString();
}

// The message names the row and the field; the bad cell itself is selected.
TEST_F(CommonPointsWindowTest, ABadCellNamesItsRowIsSelectedAndComputesNothing) {
    // In each case the second pasted row has one bad field; the message counts rows from 1 and
    // names the field, while the selection uses the 0-based row index.
    const struct {
        const char* row2;
        const char* message;
        int column;
    } cases[] = {
        {"B\t35o0000\t437330\t2600\t31.6\t110.3\t0", "第2行X不是数字：“35o0000”", Window::kX},
        {"B\t3500000\t4373x0\t2600\t31.6\t110.3\t0", "第2行Y不是数字：“4373x0”", Window::kY},
        {"B\t3500000\t437330\t2600\t31.6\t110.3\th", "第2行H84不是数字：“h”", Window::kH84},
        {"B\t3500000\t437330\t26o0\t31.6\t110.3\t0", "第2行H不是数字：“26o0”", Window::kH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row2);
        dialogs_.messages.clear();
        // Each case pastes again from row 0, overwriting the previous case's rows.
        paste({"A\t3500532\t437330\t2600\t31.6\t110.3\t2580", c.row2});
        click("computeButton");
        ASSERT_EQ(dialogs_.messages.size(), 1);
        EXPECT_EQ(dialogs_.messages[0], c.message);
        // Row index 1 is the "第2行" of the message.
        EXPECT_EQ(table().currentRow(), 1);
        EXPECT_EQ(table().currentColumn(), c.column);
        EXPECT_EQ(cell(0, Window::kNorth), "");
        // A refused computation leaves no solution, so there is nothing to apply.
        EXPECT_FALSE(window_.findChild<QPushButton*>("applyButton")->isEnabled());
    }
}

TEST_F(CommonPointsWindowTest, ApplyingSetsTheMainWindowsBoxesAndTheSevenParameterStrip) {
    MainWindow main;
    main.show();
    // Only the shift signal is connected, so this test covers the datum-and-shift path of 应用到主窗口.
    QObject::connect(&window_, &Window::applyRequested, &main, &MainWindow::applyShift);
    auto* indicator = main.findChild<SevenParameterIndicator*>("SevenParameterIndicator");
    ASSERT_NE(indicator, nullptr);
    QLineEdit* dx = main.findChild<QLineEdit*>("Text4");
    QLineEdit* dz = main.findChild<QLineEdit*>("Text6");
    // Reads XA-80's own dx with Option2 selected, then returns to Option1, so the apply below has
    // to switch the datum itself.
    main.findChild<QRadioButton*>("Option2")->setChecked(true);
    const QString dxBefore = dx->text();  // XA-80's own
    main.findChild<QRadioButton*>("Option1")->setChecked(true);

    paste(SampleCommonPointLines(5, kSampleSeven));
    // The 80 datum makes the applied parameters belong to XA-80, which is why Option2 ends up
    // checked.
    window_.findChild<QRadioButton*>("datum80")->setChecked(true);
    window_.findChild<QRadioButton*>("model7")->setChecked(true);
    click("computeButton");
    click("applyButton");
    EXPECT_TRUE(main.findChild<QRadioButton*>("Option2")->isChecked());
    ASSERT_TRUE(indicator->inForce());
    // The dx box shows the dx in force at three decimals.
    EXPECT_EQ(dx->text().toStdString(), calculator::FormatFixed(indicator->inForce()->dx, 3));
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_TRUE(indicator->findChild<QLabel*>("SevenParameterText")
                    ->text()
                    .startsWith("七参数生效（80）：rx "));

    // They belong to XA-80: BJ-54 runs with its own three, and XA-80 again
    // brings the seven back.
    main.findChild<QRadioButton*>("Option1")->setChecked(true);
    EXPECT_FALSE(indicator->inForce());
    EXPECT_FALSE(indicator->isVisible());
    main.findChild<QRadioButton*>("Option2")->setChecked(true);
    ASSERT_TRUE(indicator->inForce());
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(dx->text().toStdString(), calculator::FormatFixed(indicator->inForce()->dx, 3));

    // The run uses them: the same list converts to another place than with three.
    QTest::mouseClick(main.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    const QString sevenDocument = main.findChild<QPlainTextEdit*>("Text2")->toPlainText();

    // Reverting to three parameters restores the box to the value read before the apply.
    QTest::mouseClick(indicator->findChild<QPushButton*>("RevertToThree"), Qt::LeftButton);
    EXPECT_FALSE(indicator->inForce());
    EXPECT_FALSE(indicator->isVisible());
    EXPECT_EQ(dx->text(), dxBefore);
    QTest::mouseClick(main.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_NE(main.findChild<QPlainTextEdit*>("Text2")->toPlainText(), sevenDocument);
    // Makes sure the run produced waypoints, so the comparison above is not between two empty
    // outputs.
    EXPECT_TRUE(sevenDocument.contains("<wpt")) << sevenDocument.left(200).toStdString();

    // Three parameters: only the boxes.
    window_.findChild<QRadioButton*>("model3")->setChecked(true);
    click("computeButton");
    click("applyButton");
    EXPECT_FALSE(indicator->inForce());
    EXPECT_FALSE(indicator->isVisible());
    EXPECT_NE(dz->text(), "-48");
}

TEST_F(CommonPointsWindowTest, TheTableSavedAsCsvLoadsBackWithItsChoices) {
    QTemporaryDir folder;
    paste(SampleCommonPointLines(4, kSampleSeven));
    // The unchecked 使用 of row 1 must survive saving and loading.
    table().item(1, Window::kUse)->setCheckState(Qt::Unchecked);
    dialogs_.nextPath = folder.filePath("points.csv");
    click("saveButton");
    ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join("\n").toStdString();

    Window other;
    dialogs_.nextOpenPath = dialogs_.nextPath;
    // loadFile is a slot, so it can be invoked by name; the fake supplies the file path.
    QMetaObject::invokeMethod(&other, "loadFile");
    ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join("\n").toStdString();
    auto* loaded = other.findChild<QTableWidget*>("table");
    for (int column = Window::kName; column <= Window::kH84; ++column) {
        EXPECT_EQ(loaded->item(3, column)->text(), cell(3, column));
    }
    EXPECT_EQ(loaded->item(1, Window::kUse)->checkState(), Qt::Unchecked);
    EXPECT_EQ(loaded->item(2, Window::kUse)->checkState(), Qt::Checked);
    // Only four rows were saved, so row 4 must come back empty.
    EXPECT_EQ(loaded->item(4, Window::kName)->text(), "");

    // A bad line stops the loading with its number and keeps the table.
    QFile bad(folder.filePath("bad.txt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("name,X,Y,H,B,L,H84\nA,1,2,3,31,110,4\nB,1,2,3,31°61′,110,4\n");
    bad.close();
    dialogs_.nextOpenPath = bad.fileName();
    QMetaObject::invokeMethod(&other, "loadFile");
    ASSERT_EQ(dialogs_.messages.size(), 1);
    EXPECT_EQ(dialogs_.messages[0], "第3行B不是有效的纬度（十进制度或度°分′秒″）：“31°61′”");
    // A failed load keeps the earlier table, so G4 is still in row 3.
    EXPECT_EQ(loaded->item(3, Window::kName)->text(), "G4");
}

// A sheet's columns by their headings, in any order; a bad cell names the
// sheet's row.
TEST_F(CommonPointsWindowTest, LoadsASheetByItsHeadings) {
    QTemporaryDir folder;
    QFile sheet(folder.filePath("points.csv"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    // The headings are in a different order from the table's columns and are matched by name.
    sheet.write("大地高,纬度,经度,点名,X,Y,H\n2580,31.625215,110.339931,P1,3500532,437330,2600\n");
    sheet.close();
    dialogs_.nextOpenPath = sheet.fileName();
    Window other;
    QMetaObject::invokeMethod(&other, "loadFile");
    ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join("\n").toStdString();
    auto* loaded = other.findChild<QTableWidget*>("table");
    // The expected values in the table's column order, from name to H84.
    const QStringList want = {"P1", "3500532", "437330", "2600", "31.625215", "110.339931", "2580"};
    for (int column = Window::kName; column <= Window::kH84; ++column) {
        EXPECT_EQ(loaded->item(0, column)->text(), want[column - Window::kName]);
    }

    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly | QIODevice::Truncate));
    sheet.write(
        "点名,X,Y,H,纬度,经度,大地高\n\nP1,3500532,437330,2600,31.6,110.3,2580\n"
        "P2,3500532,437330,2600,31.6,110.3,25x\n");
    sheet.close();
    QMetaObject::invokeMethod(&other, "loadFile");
    ASSERT_EQ(dialogs_.messages.size(), 1);
    EXPECT_TRUE(dialogs_.messages[0].startsWith("points.csv 第4行"))
        << dialogs_.messages[0].toStdString();
    EXPECT_EQ(loaded->item(0, Window::kH84)->text(), "2580");
}

// Five site control points: national grid and height, local grid and height.
const std::vector<std::string> kSiteLines = {
    "K1,3381200.000,502300.000,45.210,2533.713,47079.813,57.106",
    "K2,3383950.000,505800.000,52.880,5282.164,50581.160,64.816",
    "K3,3379400.000,507100.000,38.640,731.461,51879.094,50.658",
    "K4,3385100.000,500900.000,61.020,6434.447,45681.577,72.839",
    "K5,3382300.000,504200.000,47.500,3632.863,48980.363,59.422",
};

TEST_F(CommonPointsWindowTest, FourParametersWithAHeightPlaneAreSolvedAndSavedAsTheModelText) {
    window_.findChild<QRadioButton*>("model4")->setChecked(true);
    // Choosing the four-parameter model relabels the height columns and turns the apply button
    // into 保存模型….
    EXPECT_EQ(table().horizontalHeaderItem(Window::kH)->text(), "h");
    EXPECT_EQ(table().horizontalHeaderItem(Window::kH84)->text(), "H");
    EXPECT_EQ(window_.findChild<QPushButton*>("applyButton")->text(), "保存模型…");
    auto* height = window_.findChild<QComboBox*>("heightFitCombo");
    ASSERT_TRUE(height->isEnabled());
    // Index 2 is the plane fit, as the comment names it.
    height->setCurrentIndex(2);  // 平面
    paste(kSiteLines);
    click("computeButton");
    ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join("\n").toStdString();
    for (int row = 0; row < 5; ++row) {
        // Coordinates to the millimetre: residuals below a millimetre.
        for (int column : {Window::kNorth, Window::kEast, Window::kUp, Window::kHorizontal}) {
            // The site data are given to the millimetre, so every residual must stay under 1.5 mm,
            // and the cell must hold a value, not be empty.
            EXPECT_LT(std::abs(cell(row, column).toDouble()), 0.0015) << row << "," << column;
            EXPECT_FALSE(cell(row, column).isEmpty()) << row << "," << column;
        }
    }
    // Row 5 is past the five pasted points and gets no residuals.
    EXPECT_EQ(cell(5, Window::kNorth), "");
    const QString text = window_.resultText();
    // The result starts with the machine-readable model lines, four parameters and then the height
    // fit.
    EXPECT_TRUE(
        text.startsWith("four:x0=-3378512.4665101725,y0=-456788.9425000991,"
                        "rot=94.99478182284439,ppm=23.03218715060673\nheight:kind=plane,"))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains("四参数：x0=-3378512.4665 m  y0=-456788.9425 m  旋转=94.9948″  "
                      "尺度=23.0322 ppm"));
    EXPECT_TRUE(text.contains("高程拟合（平面）")) << text.toStdString();

    // 保存模型… writes the model as the commands print and read it.
    QTemporaryDir folder;
    dialogs_.nextPath = folder.filePath("site-model.txt");
    click("applyButton");
    ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join("\n").toStdString();
    QFile saved(dialogs_.nextPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const std::string model = saved.readAll().toStdString();
    // The saved file is exactly the start of the result text, the part made of model lines.
    EXPECT_TRUE(text.startsWith(QString::fromStdString(model))) << model;
    // Reading the file back must give a LocalModel, not an error, with the plane height fit.
    const auto read = ReadLocalModelText(model);
    ASSERT_TRUE(std::holds_alternative<LocalModel>(read));
    ASSERT_TRUE(std::get<LocalModel>(read).height);
    EXPECT_EQ(std::get<LocalModel>(read).height->kind, HeightFitKind::kPlane);

    // Back to the shift models: the columns and the button as before.
    window_.findChild<QRadioButton*>("model3")->setChecked(true);
    // Going back to model3 restores the H84 heading, disables the height fit and restores the
    // apply text.
    EXPECT_EQ(table().horizontalHeaderItem(Window::kH84)->text(), "H84");
    EXPECT_FALSE(height->isEnabled());
    EXPECT_EQ(window_.findChild<QPushButton*>("applyButton")->text(), "应用到主窗口");
}

// Row 14: a solution belongs to the inputs it was solved from: any edit (a
// cell, 使用, Lo, σ, the datum) clears it before 应用到主窗口 or 保存模型…
// can pass it on; σ(m) is read for every model, four parameters included,
// and a σ that is no number is refused.
TEST_F(CommonPointsWindowTest, AnyEditClearsTheSolutionAndSigmaIsReadForEveryModel) {
    QSignalSpy applied(&window_, &Window::applyRequested);
    paste(SampleCommonPointLines(4, kSampleSeven));
    auto* apply = window_.findChild<QPushButton*>("applyButton");
    auto* lo = window_.findChild<QLineEdit*>("loEdit");
    auto* sigma = window_.findChild<QLineEdit*>("sigmaEdit");
    // Each edit changes one kind of input; each must clear the solution shown.
    const std::function<void()> edits[] = {
        [&] {
            table()
                .item(1, Window::kX)
                ->setText(QString::number(cell(1, Window::kX).toDouble() + 100, 'f', 3));
        },
        [&] { table().item(2, Window::kUse)->setCheckState(Qt::Unchecked); },
        [&] { lo->setText(lo->text() + "0"); },
        [&] { sigma->setText("0.05"); },
        [&] { window_.findChild<QRadioButton*>("datum80")->setChecked(true); },
        // Another model or height fit: the solution shown is not theirs.
        [&] { window_.findChild<QRadioButton*>("model7")->setChecked(true); },
        [&] { window_.findChild<QComboBox*>("heightFitCombo")->setCurrentIndex(2); },
    };
    int index = 0;
    for (const auto& edit : edits) {
        SCOPED_TRACE(index++);
        // Undo the previous edit's effect on the solution: compute afresh.
        lo->setText("111");
        click("computeButton");
        ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join("\n").toStdString();
        ASSERT_TRUE(apply->isEnabled());
        ASSERT_FALSE(window_.resultText().isEmpty());
        edit();
        EXPECT_FALSE(apply->isEnabled());
        EXPECT_TRUE(window_.resultText().isEmpty());
        EXPECT_EQ(cell(0, Window::kNorth), "");
        // Called directly, as a click coming after the edit would: with the solution cleared,
        // nothing may be emitted.
        window_.applyToMain();  // as a click that came too late
        EXPECT_EQ(applied.count(), 0);
        // Restores the 使用 box, datum, model and height fit the edits may have changed, so the next
        // iteration starts from the same inputs.
        table().item(2, Window::kUse)->setCheckState(Qt::Checked);
        window_.findChild<QRadioButton*>("datum54")->setChecked(true);
        window_.findChild<QRadioButton*>("model3")->setChecked(true);
        window_.findChild<QComboBox*>("heightFitCombo")->setCurrentIndex(0);
    }

    // σ that is no number, or out of range, is refused for every model.
    for (const char* model : {"model3", "model7", "model4"}) {
        SCOPED_TRACE(model);
        window_.findChild<QRadioButton*>(model)->setChecked(true);
        // "0" is out of range, and "1,5" uses a comma, which is not read as a decimal point; each
        // gets the same message.
        for (const char* bad : {"abc", "0", "1,5"}) {
            dialogs_.messages.clear();
            sigma->setText(bad);
            click("computeButton");
            ASSERT_EQ(dialogs_.messages.size(), 1);
            EXPECT_EQ(dialogs_.messages[0],
                      QString("σ “%1”：先验中误差应为大于0、不超过10的米数").arg(bad));
            EXPECT_FALSE(apply->isEnabled());
        }
    }
    // The four-parameter model's blunder test uses it.
    table().setRowCount(0);
    paste(kSiteLines);
    dialogs_.messages.clear();
    // 0.004 m is inside the allowed range, and the blunder test must report it.
    sigma->setText("0.004");
    click("computeButton");
    ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join("\n").toStdString();
    EXPECT_TRUE(window_.resultText().contains("平面粗差检验：先验中误差 0.004 m"))
        << window_.resultText().toStdString();
    // The box shows readable figures, not the saved file's raw lines.
    const QString box = window_.findChild<QPlainTextEdit*>("resultText")->toPlainText();
    EXPECT_TRUE(box.contains("四参数：x0=")) << box.toStdString();
    // The box shows the readable figures, not the "four:" lines of the saved file.
    EXPECT_FALSE(box.contains("four:")) << box.toStdString();
}

TEST_F(CommonPointsWindowTest, EscapeClosesTheWindow) {
    window_.activateWindow();
    // Key events reach the window only once it is active, so the test waits for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    table().setFocus();
    // Sends Escape to whichever widget has focus, as a user's key press would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window_.isVisible());
}

}  // namespace
}  // namespace wayfrel
