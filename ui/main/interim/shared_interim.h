// TEMPORARY stand-ins for ui/common/save_file.h and ui/common/text_decoding.h.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace wayfrel {

bool SaveGpxFile(const QString& path, const std::string& utf8Text, QString* error);
QString DecodeText(const QByteArray& bytes);

}  // namespace wayfrel
