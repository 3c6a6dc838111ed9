#include "atomic_writer.h"
#include "gpx_save.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>

#include "tests/support/file_contents.h"

namespace wayfrel {
namespace {

TEST(SaveGpxFileTest, WritesByteOrderMarkTextAndCrLfReplacingALongerFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.gpx");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(1000, 'x'));
    }
    QString error;
    ASSERT_TRUE(SaveGpxFile(path, "<gpx>\xE7\x82\xB9</gpx>", &error)) << error.toStdString();
    EXPECT_EQ(Contents(path), QByteArray("\xEF\xBB\xBF<gpx>\xE7\x82\xB9</gpx>\r\n"));

    ASSERT_TRUE(SaveGpxFile(path, "", nullptr));
    EXPECT_EQ(Contents(path), QByteArray("\xEF\xBB\xBF\r\n"));
}

TEST(SaveGpxFileTest, AFailedSaveReportsWhyAndLeavesNoFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/out.gpx");
    QString error;
    EXPECT_FALSE(SaveGpxFile(path, "<gpx/>", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(SaveGpxFileTest, SavingOntoADirectoryFailsAndKeepsIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("taken");
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    QFile inside(path + "/keep.txt");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("kept");
    inside.close();

    QString error;
    EXPECT_FALSE(SaveGpxFile(path, "<gpx/>", &error));
    EXPECT_EQ(Contents(path + "/keep.txt"), QByteArray("kept"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"taken"});  // no temporary file left behind
}

TEST(WriteFileAtomicallyTest, ReasonsAreInChinese) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(WriteFileAtomically(dir.filePath("missing/out.gpx"), "x", &error));
    EXPECT_EQ(error, QStringLiteral(u"文件或文件夹不存在"));
}

}  // namespace
}  // namespace wayfrel
