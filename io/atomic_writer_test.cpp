#include "atomic_writer.h"
#include "gpx_save.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/file_size_limit.h"

namespace wayfrel {
namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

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

TEST(SaveGpxFileTest, AWriteThatFailsHalfWayKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.gpx");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    // A file size limit makes the writes fail part-way, as a full disk would.
    QString error;
    bool result = true;
    {
        testing_support::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        result = SaveGpxFile(path, std::string(4096, 'x'), &error);
    }

    EXPECT_FALSE(result);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Contents(path), QByteArray("old content"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"old.gpx"});
}

}  // namespace
}  // namespace wayfrel
