#pragma once

#include <QString>
#include <string>

namespace wayfrel {

// Writes a GPX file: the UTF-8 byte-order mark, `utf8Text` and CR LF. The file
// is replaced only when everything was written; on failure an existing file
// stays as it was, no partial file is left, `error` (if given) says why and
// the result is false.
bool SaveGpxFile(const QString& path, const std::string& utf8Text, QString* error);

}  // namespace wayfrel
