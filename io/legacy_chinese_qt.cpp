// GB18030 through Qt's converters (legacy_chinese.h); Qt has them from ICU.
#include <QStringDecoder>
#include <QStringEncoder>

#include "legacy_chinese.h"

namespace wayfrel {

std::optional<QString> DecodeGb18030(QByteArrayView bytes) {
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) {
        return std::nullopt;
    }
    QString text = decoder.decode(bytes);
    // A sequence cut off at the end is held back, not reported: flush it out.
    text += decoder.decode(QByteArrayView());
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

QByteArray EncodeGb18030(const QString& text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

}  // namespace wayfrel
