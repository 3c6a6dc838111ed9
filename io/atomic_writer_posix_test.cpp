// The atomic writer's behaviour that only POSIX systems have: devices and
// FIFOs, links, the umask, owners, dead processes' temporaries, a write
// failing part-way (a file size limit).
#include "atomic_writer.h"
#include "gpx_save.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/file_contents.h"
#include "tests/support/file_size_limit.h"

namespace wayfrel {
namespace {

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

bool IsCharacterDevice(const char* path) {
    struct stat status {};
    return ::stat(path, &status) == 0 && S_ISCHR(status.st_mode);
}

// A device is written into, never replaced by a regular file (tests run as
// root in CI, where a rename over /dev/null would succeed).
TEST(WriteFileAtomicallyTest, ADeviceIsWrittenDirectlyAndStaysADevice) {
    QString error;
    EXPECT_TRUE(WriteFileAtomically("/dev/null", "<gpx/>", &error)) << error.toStdString();
    EXPECT_TRUE(IsCharacterDevice("/dev/null"));

    EXPECT_FALSE(WriteFileAtomically("/dev/full", "<gpx/>", &error));
    EXPECT_EQ(error, QStringLiteral(u"磁盘空间不足"));
    EXPECT_TRUE(IsCharacterDevice("/dev/full"));
}

TEST(WriteFileAtomicallyTest, AFifoIsWrittenForTheProcessReadingIt) {
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath("pipe"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    std::string received;
    std::thread reader([&] {
        std::ifstream in(fifo.constData(), std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), {});
    });
    QString error;
    const bool written = SaveGpxFile(dir.filePath("pipe"), "<gpx/>", &error);
    reader.join();
    EXPECT_TRUE(written) << error.toStdString();
    EXPECT_EQ(received, "\xEF\xBB\xBF<gpx/>\r\n");
    struct stat status {};
    ASSERT_EQ(::stat(fifo.constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST(WriteFileAtomicallyTest, ASymbolicLinkIsFollowedAndPermissionsAreKept) {
    QTemporaryDir dir;
    const QString target = dir.filePath("target.gpx");
    const QString link = dir.filePath("link.gpx");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadGroup | QFile::ReadOther |
                                                  QFile::ExeOther));
    const QFile::Permissions before = QFile::permissions(target);
    ASSERT_TRUE(QFile::link("target.gpx", link));  // relative, as `ln -s` makes it

    QString error;
    ASSERT_TRUE(WriteFileAtomically(link, "new", &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Contents(target), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(target), before);
}

// A new file gets the permissions any program's new file gets: 0666 less the
// umask, and no temporary file is left beside it.
TEST(WriteFileAtomicallyTest, ANewFileFollowsTheUmask) {
    QTemporaryDir dir;
    const QString path = dir.filePath("new.gpx");
    const mode_t saved = ::umask(027);
    QString error;
    const bool written = WriteFileAtomically(path, "new", &error);
    ::umask(saved);
    ASSERT_TRUE(written) << error.toStdString();
    struct stat made {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"new.gpx"});
}

// What a shell's ">" refuses is refused, and the file stays as it was.
TEST(WriteFileAtomicallyTest, ATargetTheUserMayNotWriteAndALinkLoopAreRefused) {
    QTemporaryDir dir;
    const QString locked = dir.filePath("locked.gpx");
    {
        QFile file(locked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0444), 0);
    QString error;
    if (::geteuid() != 0) {  // root may write it, through ">" too
        EXPECT_FALSE(WriteFileAtomically(locked, "new", &error));
        EXPECT_TRUE(error.contains(QStringLiteral("权限"))) << error.toStdString();
        EXPECT_EQ(Contents(locked), QByteArray("old"));
    }
    const QString loop = dir.filePath("loop.gpx");
    ASSERT_TRUE(QFile::link(loop + ".2", loop));
    ASSERT_TRUE(QFile::link(loop, loop + ".2"));
    EXPECT_FALSE(WriteFileAtomically(loop, "new", &error));
    EXPECT_TRUE(QFileInfo(loop).isSymLink());
    EXPECT_TRUE(QFileInfo(loop + ".2").isSymLink());
}

// A temporary file of a process that is gone goes at the next write into its
// folder; one of a live process, or another name, stays. A write leaves none.
TEST(WriteFileAtomicallyTest, TemporariesOfDeadProcessesAreRemovedAndNoneIsLeft) {
    QTemporaryDir dir;
    const auto plant = [&](const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial");
    };
    const QString dead = "old.gpx.wayfrel-99999999-3";  // above any pid the kernel gives
    const QString live = QStringLiteral("old.gpx.wayfrel-%1-0").arg(::getppid());
    const QString other = "notes.wayfrel-99999999";
    plant(dead);
    plant(live);
    plant(other);
    ASSERT_TRUE(WriteFileAtomically(dir.filePath("out.gpx"), "done", nullptr));
    EXPECT_FALSE(QFile::exists(dir.filePath(dead)));
    EXPECT_TRUE(QFile::exists(dir.filePath(live)));
    EXPECT_TRUE(QFile::exists(dir.filePath(other)));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(left.size(), 3) << left.join(' ').toStdString();
    EXPECT_EQ(Contents(dir.filePath("out.gpx")), QByteArray("done"));
}

}  // namespace
}  // namespace wayfrel
