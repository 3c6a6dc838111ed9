#include "text_decoding.h"

#include <QStringDecoder>

namespace wayfrel {

QString DecodeListText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8);  // skips an initial byte-order mark
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    QStringDecoder gb18030("GB18030");
    return gb18030.decode(bytes);
}

}  // namespace wayfrel
