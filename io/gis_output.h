#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "formats/gis_data.h"
#include "geodesy/coordinate_system.h"

namespace wayfrel {

// The files of `points` in `format` on `system` (x, y as it gives them: the
// eastings with its zone number when it has one), or on WGS-84 (latitude,
// longitude) without one; `warning` as WriteGisFiles gives it (the file places
// the points elsewhere than Wayfrel). Throws GisWriteError, ArithmeticError.
std::vector<GisFile> GisFilesOf(std::vector<GisPoint> points,
                                const std::optional<CoordinateSystem>& system, bool withLine,
                                std::string lineName, GisFormat format, NameEncoding encoding,
                                std::string* warning = nullptr);

// The same on `system`.
std::vector<GisFile> GisFilesOnSystem(const CoordinateSystem& system, std::vector<GisPoint> points,
                                      bool withLine, std::string lineName, GisFormat format,
                                      NameEncoding encoding, std::string* warning = nullptr);

// Writes each file through the atomic writer: `outputPath` without the
// format's extension (when it has it) followed by each file's suffix. On a
// failure `error` names the file and the reason in Chinese.
bool WriteGisFilesAt(const QByteArray& outputPath, GisFormat format,
                     const std::vector<GisFile>& files, QString* error);

// "shp", … or "gbk"/"utf-8" as the commands take them; none for another name.
std::optional<NameEncoding> NameEncodingNamed(const QString& name);

}  // namespace wayfrel
