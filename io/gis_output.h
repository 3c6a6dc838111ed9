#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "formats/gis_data.h"
#include "geodesy/coordinate_system.h"
#include "geodesy/datum_table.h"
#include "geodesy/shift_model.h"

namespace wayfrel {

// The plane system of to-plane's output: one datum, one central meridian
// (decimal degrees), the zone number in front of Y (0: none), the shift.
struct PlaneOutputSystem {
    Datum datum = Datum::kBeijing1954;
    double meridian = 0.0;
    int zonePrefix = 0;
    // 3 or 6 when the meridian is a standard zone's of the width the user
    // chose (the file then names that family's EPSG system); 0 for a meridian given.
    int zoneWidth = 0;
    SevenParameters shift;
};

// The files of `points` in `format`: on `plane`, or on WGS-84 (latitude,
// longitude) without one; `warning` as WriteGisFiles gives it (the file places
// the points elsewhere than Wayfrel). Throws GisWriteError, ArithmeticError.
std::vector<GisFile> GisFilesOf(std::vector<GisPoint> points,
                                const std::optional<PlaneOutputSystem>& plane, bool withLine,
                                std::string lineName, GisFormat format, NameEncoding encoding,
                                std::string* warning = nullptr);

// The files of `points` in `format` on `system` as a system spelling gives it
// (the zone number kept apart from the false easting): transform's target.
// Throws GisWriteError, ArithmeticError.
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
