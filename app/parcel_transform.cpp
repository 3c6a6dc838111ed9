#include "parcel_transform.h"

#include <variant>

#include "batch_run.h"
#include "command_line.h"
#include "io/parcel_files.h"

namespace wayfrel {

int TransformParcelCommand(const CommandLine& command, const Transformation& transformation,
                           const QByteArray& inputPath, const QByteArray& outputPath,
                           const QString& outputName, std::optional<ParcelEncoding> encoding) {
    auto converted = ConvertParcelPath(inputPath, transformation, encoding);
    if (auto* error = std::get_if<QString>(&converted)) {
        for (const QString& line : error->split('\n')) {
            command.error(line);
        }
        return kExitFailed;
    }
    const ConvertedParcels& result = std::get<ConvertedParcels>(converted);
    for (const QString& finding : result.findings) {
        command.error(finding);
    }
    return WriteOutput(
        command,
        std::string_view(result.bytes.constData(), static_cast<std::size_t>(result.bytes.size())),
        outputPath, outputName);
}

int TransformBatch(const CommandLine& command, const Transformation& transformation, bool backwards,
                   const QStringList& arguments, const QString& outputFolder, PlaneFormat format,
                   std::optional<ParcelEncoding> encoding) {
    const FileJob job = [&](const QByteArray& input, const QByteArray& output) {
        return TransformOneFile(transformation, backwards, format, encoding, input, output);
    };
    return RunBatch(command, arguments, outputFolder, job, 2);
}

}  // namespace wayfrel
