// The atomic writer on Linux and other POSIX systems (atomic_writer.h).
#include "atomic_writer.h"

#include <QFile>
#include <cerrno>

#include "system_message.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <signal.h>

#include <atomic>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

namespace wayfrel {
namespace {

void Report(QString* error, int errnoValue) {
    if (error != nullptr) {
        *error = ChineseReason(errnoValue, {});
    }
}

// The file a write replaces: the path itself or, for a symbolic link, what
// the chain of links ends at (also when that does not exist yet).
// None for a chain of links that never ends (a loop): like open(), ELOOP.
std::optional<std::string> FinalTarget(std::string path) {
    for (int hops = 0;; ++hops) {
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
        if (length < 0) {
            return path;  // not a link (or nothing there): this is the file
        }
        if (hops == 40) {
            return std::nullopt;
        }
        std::string link(buffer, static_cast<std::size_t>(length));
        if (!link.starts_with('/')) {
            const std::size_t slash = path.rfind('/');
            link = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
        }
        path = std::move(link);
    }
}

// "name.wayfrel-PID-N": a temporary file of this writer.
std::optional<pid_t> TemporaryOwner(std::string_view name) {
    const std::size_t mark = name.rfind(".wayfrel-");
    if (mark == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view rest = name.substr(mark + 9);
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() ||
        rest.find_first_not_of("0123456789-") != std::string_view::npos ||
        rest.find('-', dash + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    long pid = 0;
    for (const char c : rest.substr(0, dash)) {
        pid = pid * 10 + (c - '0');
        if (pid > 1L << 30) {
            return std::nullopt;
        }
    }
    return static_cast<pid_t>(pid);
}

// Temporary files that a process killed while writing (kill -9, power loss
// before the rename) left in `folder`: removed when their process is gone.
// Only this writer's names are touched, and only our own files.
void RemoveDeadTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<pid_t> owner = TemporaryOwner(entry->d_name);
        if (!owner || *owner == ::getpid() || ::kill(*owner, 0) == 0 || errno != ESRCH) {
            continue;
        }
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Distinct numbers for the temporary files of this process, also across threads.
unsigned long NextTemporaryNumber() {
    static std::atomic<unsigned long> next{0};
    return next++;
}

bool WriteAllTo(int fd, PieceSource& source) {
    while (const std::optional<std::string_view> next = source.Next()) {
        const std::string_view piece = *next;
        std::size_t done = 0;
        while (done < piece.size()) {
            const ssize_t n = ::write(fd, piece.data() + done, piece.size() - done);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    if (source.failed()) {
        errno = EIO;
        return false;
    }
    return true;
}

// Into a device or FIFO: no temporary file can stand in for it.
bool WriteDirectly(const std::string& path, PieceSource& source, QString* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        Report(error, errno);
        return false;
    }
    bool written = WriteAllTo(fd, source);
    int reason = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (!written) {
        Report(error, reason);
    }
    return written;
}

bool WriteNative(const std::string& path, PieceSource& source, QString* error) {
    const std::optional<std::string> final = FinalTarget(path);
    if (!final) {
        Report(error, ELOOP);
        return false;
    }
    const std::string& target = *final;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        Report(error, EISDIR);
        return false;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        return WriteDirectly(target, source, error);
    }
    // A file the user may not write is refused, as a shell's ">" refuses it:
    // the rename would otherwise replace it through the folder's permission.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        Report(error, errno);
        return false;
    }
    RemoveDeadTemporaries(FolderOf(target));
    // A temporary file beside the target, renamed over it once complete. It is
    // created 0666 so that the kernel applies the umask to a new file (asking
    // for the umask would change it for every thread a moment); a replaced
    // file's own bits are set on it below.
    std::string temporary;
    int fd = -1;
#ifdef O_TMPFILE
    // An unnamed file in the target's folder: a process killed while writing
    // leaves nothing behind. It gets its name, through /proc/self/fd, only once
    // complete; without /proc a named temporary is used from the start.
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd = ::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    }
    const bool unnamed = fd >= 0;
#else
    const bool unnamed = false;
#endif
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target + ".wayfrel-" + std::to_string(::getpid()) + "-" +
                    std::to_string(NextTemporaryNumber());
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        Report(error, errno);
        return false;
    }
    // Root replacing another user's file keeps its owner and group; anyone
    // else cannot give a file away, and the replaced file becomes theirs.
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        (void)!::fchown(fd, old.st_uid, old.st_gid);
    }
    bool written = (!exists || ::fchmod(fd, old.st_mode & 07777) == 0) && WriteAllTo(fd, source) &&
                   ::fsync(fd) == 0;
    int reason = errno;
    if (written && unnamed) {
        // Named beside the target a moment before the rename.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        bool linked = false;
        for (unsigned attempt = 0; !linked && attempt < 100; ++attempt) {
            temporary = target + ".wayfrel-" + std::to_string(::getpid()) + "-" +
                        std::to_string(NextTemporaryNumber());
            linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(),
                              AT_SYMLINK_FOLLOW) == 0;
            if (!linked && errno != EEXIST) {
                break;
            }
        }
        if (!linked) {
            written = false;
            reason = errno;
            temporary.clear();
        }
    }
    if (::close(fd) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        reason = errno;
    }
    if (!written) {
        if (!temporary.empty()) {
            ::unlink(temporary.c_str());
        }
        Report(error, reason);
    }
    return written;
}

}  // namespace

bool WriteFileAtomically(const QString& path, PieceSource& source, QString* error) {
    return WriteNative(QFile::encodeName(path).toStdString(), source, error);
}

bool WriteFileAtomically(const QByteArray& nativePath, PieceSource& source, QString* error) {
    return WriteNative(nativePath.toStdString(), source, error);
}

}  // namespace wayfrel
