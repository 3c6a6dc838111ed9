#include "save_file.h"

#include <QSaveFile>

#include "gpx/gpx_file.h"

namespace wayfrel {
namespace {

bool WriteAll(QSaveFile& file, std::string_view bytes) {
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
}

}  // namespace

bool SaveGpxFile(const QString& path, const std::string& utf8Text, QString* error) {
    QSaveFile file(path);
    // The explicit flush matters: QSaveFile buffers, and commit() does not
    // notice a write that fails while it flushes (disk full, file size limit),
    // so it would replace the old file with a cut-off one.
    const bool saved = file.open(QIODevice::WriteOnly) && WriteAll(file, kGpxFileStart) &&
                       WriteAll(file, utf8Text) && WriteAll(file, kGpxFileEnd) && file.flush() &&
                       file.commit();
    if (!saved) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        file.cancelWriting();
    }
    return saved;
}

}  // namespace wayfrel
