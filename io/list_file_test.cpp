/*
 * Tests ReadListFile on files written into a temporary folder. It covers GB18030 bytes decoded to
 * text, the exact message for a missing file, a folder, input over the limit and an unknown
 * encoding, and input exactly at the limit.
 */
#include "list_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace wayfrel {
namespace {

// Writes the bytes and returns the full path; a failed open is recorded as a test failure without
// stopping the test.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(ReadListFileTest, ReadsAndDecodesAFile) {
    QTemporaryDir dir;
    // "\xB5\xE3" is GB18030 for 点, so the whole file decodes to 点1,30.5,114.25.
    const QString path = Write(dir, "list.txt",
                               "\xB5\xE3"
                               "1,30.5,114.25");
    QString error;
    EXPECT_EQ(ReadListFile(path, &error), QStringLiteral(u"点1,30.5,114.25"));
}

TEST(ReadListFileTest, SaysWhyAFileCannotBeRead) {
    QTemporaryDir dir;
    const struct {
        QString path;
        qint64 limit;
        QString message;
    } cases[] = {
        {dir.filePath("missing.txt"), kMaxListBytes,
         QStringLiteral(u"无法读取“%1”：文件或文件夹不存在").arg(dir.filePath("missing.txt"))},
        {dir.path(), kMaxListBytes,
         QStringLiteral(u"无法读取“%1”：这是一个文件夹，不是文件").arg(dir.path())},
        {Write(dir, "big.txt", QByteArray(11, 'x')), 10,
         QStringLiteral(u"无法读取“%1”：内容超过10字节，太大，无法作为点列表读取")
             .arg(dir.filePath("big.txt"))},
        {Write(dir, "latin1.txt", "P\xFF,1,2"), kMaxListBytes,
         QStringLiteral(u"无法读取“%1”：无法识别文件编码（不是 UTF-8、UTF-16 或 GB18030）")
             .arg(dir.filePath("latin1.txt"))},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(ReadListFile(c.path, &error, c.limit), std::nullopt) << c.path.toStdString();
        EXPECT_EQ(error, c.message);
    }
    // exactly at the limit is read
    QString error;
    // 10 bytes under a limit of 10 are read, the boundary next to the 11-byte failure above.
    EXPECT_EQ(ReadListFile(Write(dir, "ten.txt", QByteArray(10, 'x')), &error, 10),
              QString(10, 'x'));
}

}  // namespace
}  // namespace wayfrel
