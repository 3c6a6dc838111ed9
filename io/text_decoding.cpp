#include "text_decoding.h"

#include <QStringDecoder>
#include <algorithm>

#include "legacy_chinese.h"

namespace wayfrel {

const char kUnknownEncodingMessage[] = "无法识别文件编码（不是 UTF-8、UTF-16 或 GB18030）";
const char kBomlessUtf16Message[] =
    "文件像是没有BOM的UTF-16（每隔一个字节是NUL），无法确定字节顺序；请另存为UTF-"
    "8或带BOM的Unicode文本";
const char kBrokenUtf8Message[] =
    "第%1行不是有效的UTF-8：文件其余部分是UTF-8，这一行有几个字节无法读取（文件可能损坏，"
    "或混入了其他编码的文字）";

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
    // Qt's UTF-16 decoder passes an unpaired surrogate through: no character,
    // and saved as UTF-8 it would become another one.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            return std::nullopt;
        }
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
    return DecodeGb18030(bytes);
}

// How the non-ASCII bytes of a text fall: in valid UTF-8 sequences or not,
// and where the first that is not stands.
struct Utf8Census {
    qsizetype valid = 0;
    qsizetype invalid = 0;
    qsizetype firstInvalid = -1;
};

// The length of the valid UTF-8 sequence at bytes[i] (a non-ASCII byte), or 0.
qsizetype SequenceAt(const QByteArray& bytes, qsizetype i) {
    const auto at = [&](qsizetype k) {
        return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u;
    };
    const unsigned lead = at(i);
    qsizetype length = 0;
    unsigned low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at(i + 1) < low || at(i + 1) > high) {
        return 0;
    }
    for (qsizetype k = 2; k < length; ++k) {
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

Utf8Census CountUtf8(const QByteArray& bytes) {
    Utf8Census census;
    for (qsizetype i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
        } else if (const qsizetype length = SequenceAt(bytes, i); length > 0) {
            census.valid += length;
            i += length;
        } else {
            if (census.firstInvalid < 0) {
                census.firstInvalid = i;
            }
            ++census.invalid;
            ++i;
        }
    }
    return census;
}

// UTF-16 without its byte-order mark: NUL bytes in at least half of the even
// or of the odd places (ASCII and Latin text in UTF-16 puts one in every other).
bool LooksLikeBomlessUtf16(const QByteArray& bytes) {
    if (bytes.size() < 2 || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        return false;
    }
    qsizetype nul[2] = {0, 0};
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0') {
            ++nul[i % 2];
        }
    }
    const qsizetype pairs = bytes.size() / 2;
    return std::max(nul[0], nul[1]) * 2 >= pairs && nul[0] + nul[1] > 0;
}

}  // namespace

std::optional<QString> DecodeListText(const QByteArray& bytes, QString* error) {
    if (LooksLikeBomlessUtf16(bytes)) {
        if (error != nullptr) {
            *error = QString::fromUtf8(kBomlessUtf16Message);
        }
        return std::nullopt;
    }
    if (!bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFF\xFE") &&
        !bytes.startsWith("\xFE\xFF")) {
        // Not valid UTF-8 but read as GB18030: if most of its non-ASCII bytes
        // form UTF-8 sequences, it is UTF-8 with a few broken bytes, and
        // GB18030 would garble every name.
        const Utf8Census census = CountUtf8(bytes);
        if (census.invalid > 0 && census.valid > census.invalid) {
            if (error != nullptr) {
                const qsizetype line = bytes.left(census.firstInvalid).count('\n') + 1;
                *error = QString::fromUtf8(kBrokenUtf8Message).arg(line);
            }
            return std::nullopt;
        }
    }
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
