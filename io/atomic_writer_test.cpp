/*
 * Checks the writer behaviour common to all platforms, each test working in its own temporary
 * folder. SaveGpxFile wraps text in a UTF-8 byte order mark and a closing CR LF. A failed write
 * reports a reason and leaves neither a new file nor a temporary behind. Bytes from a PieceSource
 * are written in order, or not at all when the source fails.
 */
#include "atomic_writer.h"
#include "gpx_save.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // The old file is 1000 bytes, longer than the new text, so the exact comparison shows that no
    // trailing bytes of it survive.
    ASSERT_TRUE(SaveGpxFile(path, "<gpx>\xE7\x82\xB9</gpx>", &error)) << error.toStdString();
    EXPECT_EQ(Contents(path), QByteArray("\xEF\xBB\xBF<gpx>\xE7\x82\xB9</gpx>\r\n"));

    // Even empty text gets the byte order mark and CR LF, and a null error pointer is accepted.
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
    // A directory at the target is refused rather than replaced, and its contents stay.
    EXPECT_FALSE(SaveGpxFile(path, "<gpx/>", &error));
    EXPECT_EQ(Contents(path + "/keep.txt"), QByteArray("kept"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"taken"});  // no temporary file left behind
}

// Bytes handed over piece by piece are written in order; a source that fails
// part way leaves the old file as it was and no temporary file behind.
TEST(WriteFileAtomicallyTest, PiecesFromASourceOrNothingWhenItFails) {
    class Pieces : public PieceSource {
      public:
        Pieces(std::vector<std::string> pieces, bool failsAtEnd)
            : pieces_(std::move(pieces)), failsAtEnd_(failsAtEnd) {}
        std::optional<std::string_view> Next() override {
            if (next_ == pieces_.size()) {
                return std::nullopt;
            }
            return pieces_[next_++];
        }
        // Reports failure only after the last piece has been handed out, so the writer sees it
        // once every byte is already written.
        bool failed() const override { return failsAtEnd_ && next_ == pieces_.size(); }

      private:
        std::vector<std::string> pieces_;
        bool failsAtEnd_;
        std::size_t next_ = 0;
    };
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("out.txt"));
    QString error;
    // The empty middle piece must add nothing; the last piece is 3 << 20 = 3145728 bytes.
    Pieces whole({"P1,1,2\r\n", "", std::string(3 << 20, 'x')}, false);
    ASSERT_TRUE(WriteFileAtomically(path, whole, &error)) << error.toStdString();
    EXPECT_EQ(Contents(QFile::decodeName(path)),
              QByteArray("P1,1,2\r\n") + QByteArray(3 << 20, 'x'));

    Pieces broken({"new", "er"}, true);
    EXPECT_FALSE(WriteFileAtomically(path, broken, &error));
    EXPECT_FALSE(error.isEmpty());
    // 8 is the length of "P1,1,2\r\n": the file from the first write is unchanged.
    EXPECT_EQ(Contents(QFile::decodeName(path)).size(), (3 << 20) + 8);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"out.txt"});
}

TEST(WriteFileAtomicallyTest, ReasonsAreInChinese) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(WriteFileAtomically(dir.filePath("missing/out.gpx"), "x", &error));
    // The reason for writing into a missing folder is given in Chinese.
    EXPECT_EQ(error, QStringLiteral(u"文件或文件夹不存在"));
}

}  // namespace
}  // namespace wayfrel
