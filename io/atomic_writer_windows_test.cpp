// The atomic writer on Windows (run under wine by scripts/windows --test).
#include "atomic_writer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/file_contents.h"

namespace wayfrel {
namespace {

void Plant(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QStringList Entries(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// A file another program holds open without letting it be replaced (a GPS
// program that has the GPX loaded): the write fails at the replacement, the
// old file is whole and no temporary file is left.
TEST(WriteFileAtomicallyWindowsTest, AFailedReplacementLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("held.gpx");
    Plant(path, "old content");
    const HANDLE held = ::CreateFileW(path.toStdWString().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    QString error;
    const bool written = WriteFileAtomically(path, std::string(4096, 'x'), &error);
    ::CloseHandle(held);

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Contents(path), QByteArray("old content"));
    EXPECT_EQ(Entries(dir), QStringList{"held.gpx"});
}

TEST(WriteFileAtomicallyWindowsTest, AReadOnlyFileIsRefusedAndKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.gpx");
    Plant(path, "old");
    ASSERT_TRUE(::SetFileAttributesW(path.toStdWString().c_str(), FILE_ATTRIBUTE_READONLY));
    QString error;
    EXPECT_FALSE(WriteFileAtomically(path, "new", &error));
    EXPECT_EQ(error, QStringLiteral(u"没有访问权限"));
    EXPECT_EQ(Contents(path), QByteArray("old"));
    ::SetFileAttributesW(path.toStdWString().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Entries(dir), QStringList{"locked.gpx"});
}

// Windows' device names are no files, in any folder, case and extension.
TEST(WriteFileAtomicallyWindowsTest, DeviceNamesAreRefused) {
    QTemporaryDir dir;
    for (const QString& name :
         {QStringLiteral("NUL"), QStringLiteral("con"), QStringLiteral("COM1"),
          QStringLiteral("lpt9.gpx"), QStringLiteral("aux.txt"), dir.filePath("nul.gpx"),
          QStringLiteral("\\\\.\\PhysicalDrive0")}) {
        QString error;
        EXPECT_FALSE(WriteFileAtomically(name, "x", &error)) << name.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral(u"设备名"))) << error.toStdString();
    }
    // Names that only begin like one are files.
    for (const QString& name : {QStringLiteral("console.txt"), QStringLiteral("com10.gpx"),
                                QStringLiteral("nul_points.gpx")}) {
        QString error;
        EXPECT_TRUE(WriteFileAtomically(dir.filePath(name), "x", &error)) << error.toStdString();
    }
}

// Chinese names in both forms the program has: QString and UTF-8 bytes (its
// code page); replacing an existing file keeps nothing of the old bytes.
TEST(WriteFileAtomicallyWindowsTest, ChineseNamesAreWrittenAndReplaced) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral(u"控制点_北京54.gpx"));
    QString error;
    ASSERT_TRUE(WriteFileAtomically(path, std::string(100, 'o'), &error)) << error.toStdString();
    ASSERT_TRUE(WriteFileAtomically(path.toUtf8(), std::span<const std::string_view>(), &error))
        << error.toStdString();
    EXPECT_EQ(Contents(path), QByteArray());
    ASSERT_TRUE(WriteFileAtomically(path, "new", &error)) << error.toStdString();
    EXPECT_EQ(Contents(path), QByteArray("new"));
    EXPECT_EQ(Entries(dir), QStringList{QStringLiteral(u"控制点_北京54.gpx")});
}

}  // namespace
}  // namespace wayfrel
