/*
 * Runs transform on one submission file. ConvertParcelPath does the conversion; its error or
 * findings go to the command's error stream, the counts go into `count`, and WriteOutput writes
 * the converted bytes. Findings are reported but do not stop the write.
 */
#include "parcel_transform.h"

#include <variant>

#include "batch_run.h"
#include "command_line.h"
#include "io/parcel_files.h"

namespace wayfrel {

int TransformParcelCommand(const CommandLine& command, const Transformation& transformation,
                           const QByteArray& inputPath, const QByteArray& outputPath,
                           const QString& outputName, std::optional<ParcelEncoding> encoding,
                           FileCount* count) {
    auto converted = ConvertParcelPath(inputPath, transformation, encoding);
    if (auto* error = std::get_if<QString>(&converted)) {
        // A conversion error may hold several lines; each is reported as its own message.
        for (const QString& line : error->split('\n')) {
            command.error(line);
        }
        return kExitFailed;
    }
    const ConvertedParcels& result = std::get<ConvertedParcels>(converted);
    // The counts are filled before writing, so the caller sees them even when the write then
    // fails.
    count->parcels = static_cast<std::size_t>(result.parcels);
    count->points = static_cast<std::size_t>(result.points);
    for (const QString& finding : result.findings) {
        command.error(finding);
    }
    // The converted bytes are passed unchanged, already in the chosen encoding.
    return WriteOutput(
        command,
        std::string_view(result.bytes.constData(), static_cast<std::size_t>(result.bytes.size())),
        outputPath, outputName);
}

}  // namespace wayfrel
