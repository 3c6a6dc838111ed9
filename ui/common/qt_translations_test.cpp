/*
 * Tests, with a running application, that Qt's stock buttons read Chinese after
 * InstallQtChineseTranslations, and that a file dialog prepared by ReadyFileDialog does too. The
 * file dialog test lists a temporary folder that holds one subfolder and two files of known size.
 * It waits until the listing and the column fitting are done, then checks single cells. It also
 * scans every label, button, tooltip, action, heading and non-name cell for Latin letters, and
 * compares each column's width with its heading and its entries.
 */
#include "io/qt_translations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "tests/support/test_application.h"
#include "ui/common/file_dialog.h"

namespace wayfrel {
namespace {

// What the window program installs: Qt's own buttons read Chinese.
TEST(QtChineseTranslationsTest, DialogButtonsReadChinese) {
    testing_support::EnsureApplication();
    ASSERT_TRUE(InstallQtChineseTranslations());

    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Ok | QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    // with an access key: "是(&Y)", "否(&N)"
    EXPECT_TRUE(buttons.button(QDialogButtonBox::Yes)->text().startsWith(QStringLiteral("是(")));
    EXPECT_TRUE(buttons.button(QDialogButtonBox::No)->text().startsWith(QStringLiteral("否(")));

    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Wayfrel"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
}

// Qt's own file dialog as the windows open it: every word Chinese (sizes,
// dates, file types and "文件夹" too), and every column wide enough for what
// it holds.
TEST(QtChineseTranslationsTest, FileDialogsReadChineseAndShowTheirColumnsWhole) {
    testing_support::EnsureApplication();
    ASSERT_TRUE(InstallQtChineseTranslations());
    // The folder and everything written into it are removed when dir goes out of scope at the end
    // of the test.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("测区一")));
    // ASSERT_TRUE inside this void lambda returns only from the lambda, not from the test, so a
    // failed open just skips the write.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("a.txt"), "12345");
    // 3000 / 1024 = 2.93, which SizeText writes with one decimal as 2.9 KB. The long name makes
    // the name column the one that most needs widening.
    write(QStringLiteral("2026年12月 老城区控制点 全部测站 坐标成果.txt"), QByteArray(3000, 'x'));

    QFileDialog dialog(nullptr, QStringLiteral("打开点列表"), dir.path(),
                       QStringLiteral("点列表 (*.txt *.csv *.dat);;所有文件 (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    ReadyFileDialog(dialog);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel& model = *view->model();
    QHeaderView* header = view->header();
    // True only when every cell fits its column and all columns together fit the viewport without
    // sideways scrolling. The folder is listed asynchronously, so the wait below polls this check
    // until it holds or the wait times out.
    const auto columnsHoldAll = [&] {
        for (int column = 0; column < model.columnCount(view->rootIndex()); ++column) {
            for (int row = 0; row < model.rowCount(view->rootIndex()); ++row) {
                const QModelIndex index = model.index(row, column, view->rootIndex());
                if (header->sectionSize(column) < view->sizeHintForIndex(index).width()) {
                    return false;
                }
            }
        }
        return header->length() <= view->viewport()->width();
    };
    // Listed, and the columns fitted after the listing.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return model.rowCount(view->rootIndex()) == 3 && columnsHoldAll(); }));

    // Finds the row whose column 0 text is `name` and returns the text of `column` in that row. An
    // unlisted name returns a marker that fails each comparison below.
    const auto cell = [&](const QString& name, int column) {
        for (int row = 0; row < model.rowCount(view->rootIndex()); ++row) {
            if (model.index(row, 0, view->rootIndex()).data().toString() == name) {
                return model.index(row, column, view->rootIndex()).data().toString();
            }
        }
        return QStringLiteral("<not listed>");
    };
    // In this model column 1 is the size and column 2 the type.
    EXPECT_EQ(cell(QStringLiteral("测区一"), 2), QStringLiteral("文件夹"));
    EXPECT_EQ(cell(QStringLiteral("a.txt"), 1), QStringLiteral("5 字节"));
    EXPECT_EQ(cell(QStringLiteral("2026年12月 老城区控制点 全部测站 坐标成果.txt"), 1),
              QStringLiteral("2.9 KB"));
    EXPECT_EQ(cell(QStringLiteral("a.txt"), 2), QStringLiteral("纯文本文档"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d$)"))
                    .match(cell(QStringLiteral("a.txt"), 3))
                    .hasMatch())
        << cell(QStringLiteral("a.txt"), 3).toStdString();

    // No Latin word anywhere but in file names, folders and filter patterns
    // (an access key's letter, "(&O)", is not a word, nor a size's unit).
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    const auto check = [&](const QString& where, QString text) {
        // Removes access-key markers such as "(&O)" and a final digit with its size unit before
        // searching for Latin letters. For example, "2.9 KB" becomes "2.".
        text.remove(QRegularExpression(QStringLiteral(R"(\(&\w\)|\d [KMGT]B$)")));
        EXPECT_FALSE(latin.match(text).hasMatch())
            << where.toStdString() << ": " << text.toStdString();
    };
    check(QStringLiteral("title"), dialog.windowTitle());
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        check(QStringLiteral("label"), label->text());
    }
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        check(QStringLiteral("button"), button->text());
        check(QStringLiteral("tooltip"), button->toolTip());
    }
    for (const QAction* action : dialog.findChildren<QAction*>()) {
        check(QStringLiteral("menu entry"), action->text());
    }
    for (int column = 0; column < model.columnCount(view->rootIndex()); ++column) {
        check(QStringLiteral("heading"), model.headerData(column, Qt::Horizontal).toString());
        // The condition column > 0 skips the name column, whose cells are file and folder names
        // that may contain Latin letters.
        for (int row = 0; row < model.rowCount(view->rootIndex()) && column > 0; ++row) {
            check(QStringLiteral("cell"),
                  model.index(row, column, view->rootIndex()).data().toString());
        }
    }

    // Every column wide enough for its heading and its entries, and all of
    // them inside the list.
    for (int column = 0; column < model.columnCount(view->rootIndex()); ++column) {
        SCOPED_TRACE(column);
        // sectionSizeHint is the width the heading itself needs, so each heading must be shown
        // whole.
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
        for (int row = 0; row < model.rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model.index(row, column, view->rootIndex());
            EXPECT_GE(header->sectionSize(column), view->sizeHintForIndex(index).width())
                << index.data().toString().toStdString();
        }
    }
    // The sections together must fit the viewport, which needs the dialog widened within the
    // screen.
    EXPECT_LE(header->length(), view->viewport()->width());
}

}  // namespace
}  // namespace wayfrel
