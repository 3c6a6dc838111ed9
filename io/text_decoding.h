#pragma once

#include <QByteArray>
#include <QString>

namespace wayfrel {

// Text from a file or a drop: UTF-8 when the bytes are valid UTF-8 (an initial
// byte-order mark is dropped), otherwise GB18030, the superset of the Chinese
// legacy code page that lists from older tools are written in.
QString DecodeListText(const QByteArray& bytes);

}  // namespace wayfrel
