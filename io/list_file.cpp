/*
 * Reads a named file or standard input whole into memory under a byte limit; ReadListFile then
 * decodes the bytes with DecodeListText. Each failure becomes one message that names the file, or
 * standard input, followed by the cause. On Unix standard input is read straight from its
 * descriptor, and a named file is opened from its raw name bytes. Elsewhere the file is opened
 * through QFile by its decoded name.
 */
#include "list_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

#include "system_message.h"
#include "text_decoding.h"

namespace wayfrel {
namespace {

// Reads go in 1 MiB pieces.
constexpr qint64 kChunk = qint64(1) << 20;

QString Named(const QByteArray& path) {
    return path.isEmpty() || path == "-"
               ? QStringLiteral("标准输入")
               : QStringLiteral("“%1”").arg(QDir::toNativeSeparators(QFile::decodeName(path)));
}

// Opens the file by its bytes; standard input for "" and "-".
bool Open(QFile& file, const QByteArray& path) {
    if (path.isEmpty() || path == "-") {
        return file.open(stdin, QIODevice::ReadOnly);
    }
#ifdef Q_OS_UNIX
    // Opening by the raw bytes finds names that do not decode; AutoCloseHandle makes the QFile
    // close the descriptor.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    return fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
#else
    file.setFileName(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly);
#endif
}

// A whole number of GiB reads as, e.g., "1 GiB" for 1 << 30; any other limit gives the byte count,
// so 10 gives 10字节.
QString SizeText(qint64 bytes) {
    constexpr qint64 kGiB = qint64(1) << 30;
    return bytes % kGiB == 0 ? QStringLiteral("%1 GiB").arg(bytes / kGiB)
                             : QStringLiteral("%1字节").arg(bytes);
}

}  // namespace

std::optional<QByteArray> ReadInputFile(const QByteArray& path, QString* error, qint64 limit) {
    const auto fail = [&](const QString& why) {
        if (error != nullptr) {
            *error = QStringLiteral("无法读取%1：%2").arg(Named(path), why);
        }
        return std::nullopt;
    };
    const bool standardInput = path.isEmpty() || path == "-";
    // A folder is reported with EISDIR's reason before any open is tried.
    if (!standardInput && QFileInfo(QFile::decodeName(path)).isDir()) {
        return fail(ChineseReason(EISDIR, {}));
    }
#ifdef Q_OS_UNIX
    if (standardInput) {
        // Straight from the descriptor: a pipe hands its bytes over in pieces,
        // and a buffered stream's momentary short reads are no end.
        QByteArray bytes;
        std::vector<char> piece(static_cast<std::size_t>(kChunk));
        for (;;) {
            const ssize_t got = ::read(STDIN_FILENO, piece.data(), piece.size());
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return fail(ChineseReason(errno, {}));
            }
            if (got == 0) {
                break;
            }
            bytes.append(piece.data(), static_cast<qsizetype>(got));
            // Checked after each append: input of exactly limit bytes passes, and one byte more
            // fails.
            if (bytes.size() > limit) {
                return fail(
                    QStringLiteral("内容超过%1，太大，无法作为点列表读取").arg(SizeText(limit)));
            }
        }
        return bytes;
    }
#endif
    QFile file;
    // Cleared so the reason reflects this open and no earlier call.
    errno = 0;
    if (!Open(file, path)) {
        return fail(ChineseReason(errno, file.errorString()));
    }
    QByteArray bytes;
    for (;;) {
        errno = 0;
        // Asks for at most limit + 1 - size bytes, so one byte past the limit is enough to fail;
        // e.g. with limit 10 and nothing yet read, 11 bytes are requested.
        const QByteArray chunk = file.read(std::min(kChunk, limit + 1 - bytes.size()));
        if (chunk.isEmpty()) {
            // An empty read is the end, or an error the device reports.
            if (file.error() != QFileDevice::NoError || (standardInput && std::ferror(stdin))) {
                return fail(ChineseReason(errno, file.errorString()));
            }
            break;
        }
        bytes += chunk;
        if (bytes.size() > limit) {
            return fail(
                QStringLiteral("内容超过%1，太大，无法作为点列表读取").arg(SizeText(limit)));
        }
    }
    return bytes;
}

std::optional<QString> ReadListFile(const QByteArray& path, QString* error, qint64 limit) {
    const std::optional<QByteArray> bytes = ReadInputFile(path, error, limit);
    if (!bytes) {
        return std::nullopt;
    }
    QString decodingError;
    std::optional<QString> text = DecodeListText(*bytes, &decodingError);
    if (!text && error != nullptr) {
        *error = QStringLiteral("无法读取%1：%2").arg(Named(path), decodingError);
    }
    return text;
}

std::optional<QString> ReadListFile(const QString& path, QString* error, qint64 limit) {
    // "" and "-" pass through unchanged to mean standard input; any other name becomes its native
    // bytes through QFile::encodeName.
    return ReadListFile(path.isEmpty() || path == "-" ? path.toLatin1() : QFile::encodeName(path),
                        error, limit);
}

}  // namespace wayfrel
