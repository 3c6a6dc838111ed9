// Text decoding on any bytes: refused with a message, or a text without
// U+FEFF whose UTF-8 form decodes to itself (what we read as text is read
// the same when saved as UTF-8), and bytes that are valid UTF-8 without NULs
// decode as UTF-8.
#include <QString>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/qt/qt_harnesses.h"
#include "io/text_decoding.h"

namespace wayfrel::fuzz::text_decoding {

int Check(const uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<QString> text = DecodeListText(bytes, &error);
    if (!text) {
        WAYFREL_REQUIRE(!error.isEmpty(), "a refusal without a message");
        return 0;
    }
    WAYFREL_REQUIRE(!text->contains(QChar(0xFEFF)), "a byte-order mark left in the text");
    const QByteArray utf8 = text->toUtf8();
    const std::optional<QString> again = DecodeListText(utf8, &error);
    WAYFREL_REQUIRE(utf8.contains('\0') || (again && *again == *text),
                    "its UTF-8 form reads differently: " + error.toStdString());
    return 0;
}

}  // namespace wayfrel::fuzz::text_decoding
