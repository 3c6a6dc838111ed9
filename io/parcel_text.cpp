/*
 * Turns submission-file bytes into UTF-8 text plus the encoding they came in, and back, so a file
 * can be rewritten in its own encoding. Decoding tries UTF-8 first, after removing a byte-order
 * mark, and falls back to GB18030 only when no mark was seen.
 */
#include "parcel_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "text_decoding.h"

namespace wayfrel {

std::optional<ParcelText> DecodeParcelBytes(const QByteArray& bytes, QString* error) {
    using Flags = QStringConverter::Flag;
    ParcelText text;
    QByteArrayView view(bytes);
    // The mark is removed before checking and recorded in the encoding, so text.utf8 starts after
    // it and EncodeParcelText can put it back.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text.encoding = ParcelEncoding::kUtf8WithBom;
        view = view.sliced(3);
    }
    QStringDecoder utf8(QStringConverter::Utf8, Flags::Stateless);
    const QString decoded = utf8.decode(view);
    // Valid UTF-8 keeps its original bytes as the text, so nothing is re-encoded.
    if (!utf8.hasError()) {
        text.utf8.assign(view.data(), static_cast<std::size_t>(view.size()));
        return text;
    }
    // Input that opened with the mark but is not valid UTF-8 gets no GBK fallback and is refused.
    if (text.encoding == ParcelEncoding::kUtf8) {
        QStringDecoder gb(QStringDecoder("GB18030", Flags::Stateless));
        const QString wide = gb.decode(view);
        // isValid is false when the Qt build offers no GB18030 codec, which is refused like
        // undecodable bytes.
        if (gb.isValid() && !gb.hasError()) {
            const QByteArray back = wide.toUtf8();
            text.utf8.assign(back.constData(), static_cast<std::size_t>(back.size()));
            text.encoding = ParcelEncoding::kGbk;
            return text;
        }
    }
    if (error) {
        *error = QString::fromUtf8(kUnknownEncodingMessage);
    }
    return std::nullopt;
}

std::optional<QByteArray> EncodeParcelText(std::string_view utf8, ParcelEncoding encoding) {
    const QByteArray bytes(utf8.data(), static_cast<qsizetype>(utf8.size()));
    switch (encoding) {
        case ParcelEncoding::kUtf8:
            return bytes;
        case ParcelEncoding::kUtf8WithBom:
            return QByteArray("\xEF\xBB\xBF") + bytes;
        case ParcelEncoding::kGbk: {
            QStringEncoder gb("GB18030", QStringConverter::Flag::Stateless);
            const QByteArray out = gb.encode(QString::fromUtf8(bytes));
            if (!gb.isValid() || gb.hasError()) {
                return std::nullopt;
            }
            return out;
        }
    }
    return std::nullopt;
}

std::optional<ParcelEncoding> ParcelEncodingNamed(const QString& name) {
    // Lower-cased first, so "GBK" and "gbk" both give kGbk; "gb18030" names the same encoding.
    const QString n = name.toLower();
    if (n == "utf-8" || n == "utf8") {
        return ParcelEncoding::kUtf8;
    }
    if (n == "utf-8-bom" || n == "utf8-bom") {
        return ParcelEncoding::kUtf8WithBom;
    }
    if (n == "gbk" || n == "gb18030") {
        return ParcelEncoding::kGbk;
    }
    return std::nullopt;
}

}  // namespace wayfrel
