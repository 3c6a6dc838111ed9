#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace wayfrel {

// The most a point list may hold: larger input stops with a message instead
// of exhausting memory.
inline constexpr qint64 kMaxListBytes = qint64(1) << 30;  // 1 GiB

// Reads a point-list file whole and decodes it (DecodeListText); an empty
// `path` or "-" reads standard input. None on failure, with `error` holding a
// Chinese message that names the file and the cause: it cannot be opened (with
// the system's reason), it is a folder, a read fails part-way, it holds more
// than `limit` bytes, or its encoding is unknown.
std::optional<QString> ReadListFile(const QString& path, QString* error,
                                    qint64 limit = kMaxListBytes);

// The bytes of a file (or standard input) whose name is given exactly as the
// system gives it, with the failures and the limit of ReadListFile; for input
// that is decoded by its own rules (a GPX file names its encoding).
std::optional<QByteArray> ReadInputFile(const QByteArray& nativePath, QString* error,
                                        qint64 limit = kMaxListBytes);

// ReadListFile for a file name exactly as the system gives it (argv on Unix): the
// bytes are used as they are, so a name in a legacy code page is found.
std::optional<QString> ReadListFile(const QByteArray& nativePath, QString* error,
                                    qint64 limit = kMaxListBytes);

}  // namespace wayfrel
