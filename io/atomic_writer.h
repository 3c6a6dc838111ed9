#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <span>
#include <string_view>

namespace wayfrel {

// The one way Wayfrel writes a file. The bytes `pieces` hold, one after the
// other, replace the file at `path` only once every byte was written and
// flushed; on any failure the old file (if any) is untouched, no partial file
// is left, `error` (when given) holds the reason in Chinese (system_message.h)
// and the result is false. A replaced file keeps its permission bits. A
// symbolic link is followed: its target is replaced and the link stays.
// Something that exists and is no regular file (a device such as /dev/null, a
// FIFO) is never replaced: the bytes are written into it directly and its
// errors reported. A file the user may not write is refused (EACCES), as a
// shell's ">" refuses it; a loop of links is refused (ELOOP). When root
// replaces another user's file, owner and group are kept. The bytes go into an
// unnamed file (O_TMPFILE) that is named beside the target only once complete,
// so a killed process leaves nothing; temporaries "*.wayfrel-PID-N" left by
// dead processes (older versions, or systems without O_TMPFILE) are removed at
// the next write into that folder.
bool WriteFileAtomically(const QString& path, std::span<const std::string_view> pieces,
                         QString* error);
inline bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error) {
    return WriteFileAtomically(path, std::span(&bytes, 1), error);
}

// Bytes handed over piece by piece, for a file not held whole: Next gives the
// next piece (valid until the following call), none at the end or when the
// bytes cannot be had (failed(): nothing is then written).
class PieceSource {
  public:
    virtual ~PieceSource() = default;
    virtual std::optional<std::string_view> Next() = 0;
    virtual bool failed() const { return false; }
};

// The same for a file name exactly as the system gives it (argv on Unix): the
// bytes are used as they are, so a name in a legacy code page is kept.
bool WriteFileAtomically(const QByteArray& nativePath, std::span<const std::string_view> pieces,
                         QString* error);
bool WriteFileAtomically(const QByteArray& nativePath, PieceSource& source, QString* error);
bool WriteFileAtomically(const QString& path, PieceSource& source, QString* error);

}  // namespace wayfrel
