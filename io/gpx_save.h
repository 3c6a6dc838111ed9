#pragma once

#include <QString>
#include <string_view>

namespace wayfrel {

// Writes a GPX file (the framing of formats/gpx_file.h around `utf8Text`) through
// the atomic writer: replaced only when complete, `error` says why not.
bool SaveGpxFile(const QString& path, std::string_view utf8Text, QString* error);

}  // namespace wayfrel
