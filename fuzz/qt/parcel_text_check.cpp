// A submission file's bytes to its text and back: refused with a message, or
// UTF-8 text that, written in the encoding it came in, gives the bytes back
// byte for byte (what `transform` keeps of a file it changes nothing in).
#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include "fuzz/fuzz_input.h"
#include "fuzz/qt/qt_harnesses.h"
#include "io/parcel_text.h"

namespace wayfrel::fuzz::parcel_text {

int Check(const uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<ParcelText> text = DecodeParcelBytes(bytes, &error);
    if (!text) {
        WAYFREL_REQUIRE(!error.isEmpty(), "a refusal without a message");
        return 0;
    }
    const QByteArray utf8(text->utf8.data(), static_cast<qsizetype>(text->utf8.size()));
    // (A second byte-order mark after the first stays in the text, as U+FEFF.)
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString wide = decoder.decode(utf8);
    WAYFREL_REQUIRE(!decoder.hasError() && wide.toUtf8() == utf8, "the text is no valid UTF-8");
    const std::optional<QByteArray> back = EncodeParcelText(text->utf8, text->encoding);
    WAYFREL_REQUIRE(back && *back == bytes,
                    "written back differently: " + bytes.toHex().toStdString());
    return 0;
}

}  // namespace wayfrel::fuzz::parcel_text
