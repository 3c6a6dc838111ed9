#include "text_decoding.h"

#include <QStringDecoder>

namespace wayfrel {

const char kUnknownEncodingMessage[] = "无法识别文件编码（不是 UTF-8、UTF-16 或 GB18030）";

namespace {

// Decodes all of `bytes` with `decoder`; none on any invalid sequence,
// including one cut off at the end.
std::optional<QString> DecodeStrictly(QStringDecoder decoder, QByteArrayView bytes) {
    if (!decoder.isValid()) {
        return std::nullopt;
    }
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    // A sequence cut off at the end is held back, not reported: flush it out.
    text += decoder.decode(QByteArrayView());
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> Decode(const QByteArray& bytes) {
    using Flags = QStringConverter::Flag;
    // A byte-order mark names the encoding; it is dropped.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return DecodeStrictly(QStringDecoder(QStringConverter::Utf8, Flags::Stateless),
                              QByteArrayView(bytes).sliced(3));
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        if (bytes.size() % 2 != 0) {
            return std::nullopt;  // cut off in the middle of a code unit
        }
    }
    if (bytes.startsWith("\xFF\xFE")) {
        return DecodeStrictly(QStringDecoder(QStringConverter::Utf16LE, Flags::Stateless),
                              QByteArrayView(bytes).sliced(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return DecodeStrictly(QStringDecoder(QStringConverter::Utf16BE, Flags::Stateless),
                              QByteArrayView(bytes).sliced(2));
    }
    if (auto text =
            DecodeStrictly(QStringDecoder(QStringConverter::Utf8, Flags::Stateless), bytes)) {
        return text;
    }
    return DecodeStrictly(QStringDecoder("GB18030", Flags::Stateless), bytes);
}

}  // namespace

std::optional<QString> DecodeListText(const QByteArray& bytes, QString* error) {
    std::optional<QString> text = Decode(bytes);
    if (!text) {
        if (error != nullptr) {
            *error = QString::fromUtf8(kUnknownEncodingMessage);
        }
        return std::nullopt;
    }
    text->remove(QChar(0xFEFF));
    return text;
}

}  // namespace wayfrel
