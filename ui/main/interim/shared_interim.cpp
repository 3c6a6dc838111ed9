// TEMPORARY stand-ins, see shared_interim.h.
#include "shared_interim.h"

#include <QSaveFile>
#include <QStringConverter>
#include <QStringDecoder>

namespace wayfrel {

bool SaveGpxFile(const QString& path, const std::string& utf8Text, QString* error) {
    // QSaveFile writes to a temporary file and replaces `path` only on commit, so a failure leaves
    // any existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const qint64 size = static_cast<qint64>(utf8Text.size());
    // Writes the UTF-8 byte order mark, then the text, then a trailing CRLF; the first short write
    // stops the chain.
    const bool written = file.write("\xEF\xBB\xBF", 3) == 3 &&
                         file.write(utf8Text.data(), size) == size && file.write("\r\n", 2) == 2 &&
                         file.flush();
    if (!written) {
        if (error)
            *error = file.errorString();
        // Discards the temporary file so the later commit cannot publish a partial write.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString DecodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Any invalid UTF-8 sequence rejects the whole decode. The bytes are then decoded as GB18030
    // when Qt supports it, or else in the local 8-bit encoding.
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb("GB18030");
    return gb.isValid() ? QString(gb.decode(bytes)) : QString::fromLocal8Bit(bytes);
}

}  // namespace wayfrel
