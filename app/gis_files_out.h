#pragma once

#include <QByteArray>
#include <vector>

#include "formats/gis_data.h"

namespace wayfrel {

class CommandLine;

// Writes a command's GDAL-made `files` to `outputPath` through the atomic
// writer, or to standard output when `outputPath` is empty (a Shapefile's
// several files need a name: a usage error). Returns the exit status.
int WriteGisFilesOut(const CommandLine& command, const std::vector<GisFile>& files,
                     GisFormat format, const QByteArray& outputPath);

}  // namespace wayfrel
