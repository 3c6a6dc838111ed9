/*
 * Wraps utf8Text in GpxFilePieces and hands them to WriteFileAtomically, returning its result.
 */
#include "gpx_save.h"

#include "formats/gpx_file.h"
#include "io/atomic_writer.h"

namespace wayfrel {

bool SaveGpxFile(const QString& path, std::string_view utf8Text, QString* error) {
    return WriteFileAtomically(path, GpxFilePieces(utf8Text), error);
}

}  // namespace wayfrel
