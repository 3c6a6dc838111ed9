#pragma once

// The bytes of a submission file (坐标报盘) to the UTF-8 text its reader takes
// and back, in the encoding it came in: such files arrive in GBK as often as
// in UTF-8.

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace wayfrel {

enum class ParcelEncoding { kUtf8, kUtf8WithBom, kGbk };

struct ParcelText {
    std::string utf8;  // without a byte-order mark
    ParcelEncoding encoding = ParcelEncoding::kUtf8;
};

// UTF-8 (with or without a byte-order mark) when the bytes are valid UTF-8,
// else GBK (read as GB18030, its superset, which gives every GBK file back
// byte for byte). None, with the reason in `error`, otherwise.
std::optional<ParcelText> DecodeParcelBytes(const QByteArray& bytes, QString* error);

// The text in `encoding`; none when a character has no GB18030 form (none
// has: GB18030 covers Unicode).
std::optional<QByteArray> EncodeParcelText(std::string_view utf8, ParcelEncoding encoding);

// "utf-8", "utf-8-bom", "gbk" (as --encoding takes them) and back.
std::optional<ParcelEncoding> ParcelEncodingNamed(const QString& name);

}  // namespace wayfrel
