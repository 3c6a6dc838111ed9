#pragma once

// transform on submission files (坐标报盘) and on many files at once.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "formats/plane_formats.h"
#include "geodesy/transformation.h"
#include "io/parcel_text.h"

namespace wayfrel {

class CommandLine;

// One submission file to `transformation`'s target, written to `outputPath`
// (stdout when empty) in its own encoding or `encoding`; the reviewer's
// findings on stderr. Returns the exit status.
int TransformParcelCommand(const CommandLine& command, const Transformation& transformation,
                           const QByteArray& inputPath, const QByteArray& outputPath,
                           const QString& outputName, std::optional<ParcelEncoding> encoding);

// Several files or folders into the folder `outputFolder`: submission files
// as above, point lists (name,X,Y[,H] or name,B,L[,H]) in `format`. Two files
// at a time. Returns the exit status.
int TransformBatch(const CommandLine& command, const Transformation& transformation, bool backwards,
                   const QStringList& arguments, const QString& outputFolder, PlaneFormat format,
                   std::optional<ParcelEncoding> encoding);

}  // namespace wayfrel
