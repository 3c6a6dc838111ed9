/*
 * Sends a command's GIS files either to standard output, which only works for exactly one file, or
 * through WriteGisFilesAt to a path. Either way the outcome becomes the command's exit status.
 */
#include "gis_files_out.h"

#include <QString>

#include "command_line.h"
#include "io/gis_output.h"

namespace wayfrel {

int WriteGisFilesOut(const CommandLine& command, const std::vector<GisFile>& files,
                     GisFormat format, const QByteArray& outputPath) {
    if (outputPath.isEmpty()) {
        if (files.size() != 1) {
            return command.usageError("Shapefile由多个文件组成，请用 -o 指定文件名");
        }
        // A single-file format such as GeoJSON can go to standard output as raw bytes.
        return WriteStdout(command, files.front().bytes) ? kExitDone : kExitFailed;
    }
    QString error;
    if (!WriteGisFilesAt(outputPath, format, files, &error)) {
        command.error(error);
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace wayfrel
