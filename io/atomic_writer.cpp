#include "atomic_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "system_message.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace wayfrel {
namespace {

bool WriteAll(QFileDevice& file, std::string_view bytes) {
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
}

// The file a write replaces: the path itself or, for a symbolic link, what
// the chain of links ends at (also when that does not exist yet).
QString FinalTarget(const QString& path) {
    QString target = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink()) {
            break;
        }
        target = info.symLinkTarget();
    }
    return target;
}

// Whether `path` exists and is something other than a regular file or a
// folder: a device, a FIFO, a socket.
bool IsSpecialFile(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return false;
    }
    return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
#else
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
#endif
}

void Report(QString* error, const QFileDevice& file, int errnoValue) {
    if (error != nullptr) {
        *error = ChineseReason(errnoValue, file.errorString());
    }
}

// Into a device or FIFO: no temporary file can stand in for it.
bool WriteDirectly(const QString& path, std::span<const std::string_view> pieces, QString* error) {
    QFile file(path);
    errno = 0;
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (const std::string_view piece : pieces) {
        written = written && WriteAll(file, piece);
    }
    written = written && file.flush();
    if (!written) {
        Report(error, file, errno);
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        Report(error, file, errno);
        return false;
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const QString& path, std::span<const std::string_view> pieces,
                         QString* error) {
    const QString target = FinalTarget(path);
    if (IsSpecialFile(target)) {
        return WriteDirectly(target, pieces, error);
    }
    QSaveFile file(target);
    errno = 0;
    bool written = file.open(QIODevice::WriteOnly);
    const QFileInfo old(target);
    if (written && old.isFile()) {
        // The "User" flags say what this process may do; setting them would
        // set the owner's bits, so only the owner, group and other bits go.
        const QFile::Permissions user = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        written = file.setPermissions(old.permissions() & ~user);
    }
    for (const std::string_view piece : pieces) {
        written = written && WriteAll(file, piece);
    }
    // The explicit flush matters: QSaveFile buffers, and commit() does not
    // notice a write that fails while it flushes (disk full, file size limit),
    // so it would replace the old file with a cut-off one.
    written = written && file.flush() && file.commit();
    if (!written) {
        const int errnoValue = errno;  // before cancelWriting() removes the temporary file
        Report(error, file, errnoValue);
        file.cancelWriting();
    }
    return written;
}

}  // namespace wayfrel
