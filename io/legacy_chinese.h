#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace wayfrel {

// GB18030, the legacy Chinese code page (a superset of GBK and GB2312), both
// ways. Exact: the decoding is strict (none on any invalid or cut-off
// sequence); the encoding writes every GBK character as GBK does.
// On Linux through Qt (ICU); on Windows through the system (code page 54936,
// or GBK's 936 where a system lacks it, which reads every GBK file).
std::optional<QString> DecodeGb18030(QByteArrayView bytes);
QByteArray EncodeGb18030(const QString& text);

}  // namespace wayfrel
