#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace wayfrel {

// Text from a file or a drop, decoded or refused, never guessed wrong:
// UTF-8 (an initial byte-order mark dropped); UTF-16 little or big endian when
// it starts with its byte-order mark (a spreadsheet's "Unicode text"); else
// UTF-8 when the bytes are valid UTF-8; else GB18030, the superset of the
// Chinese legacy code page, when they decode without error. Otherwise none,
// and `error` (when given) holds kUnknownEncodingMessage. A U+FEFF inside the
// text is dropped too.
std::optional<QString> DecodeListText(const QByteArray& bytes, QString* error = nullptr);

//
// Two cases are refused rather than guessed: NUL bytes in every other place
// (UTF-16 without its byte-order mark: kBomlessUtf16Message), and bytes that
// are not valid UTF-8 while most of their non-ASCII bytes form valid UTF-8
// sequences (UTF-8 with a few broken bytes, not GB18030: kBrokenUtf8Message,
// naming the first line with a broken byte).
extern const char kUnknownEncodingMessage[];
extern const char kBomlessUtf16Message[];
extern const char kBrokenUtf8Message[];  // "%1": the line

}  // namespace wayfrel
