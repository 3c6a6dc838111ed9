#pragma once

// transform on submission files (坐标报盘).

#include <QByteArray>
#include <QString>
#include <optional>

#include "geodesy/transformation.h"
#include "io/parcel_text.h"

namespace wayfrel {

class CommandLine;
struct FileCount;

// One submission file to `transformation`'s target, written to `outputPath`
// (stdout when empty) in its own encoding or `encoding`; the reviewer's
// findings on stderr. Returns the exit status.
// `count` takes its parcels and corners.
int TransformParcelCommand(const CommandLine& command, const Transformation& transformation,
                           const QByteArray& inputPath, const QByteArray& outputPath,
                           const QString& outputName, std::optional<ParcelEncoding> encoding,
                           FileCount* count);

}  // namespace wayfrel
