#include "atomic_writer.h"

#include <QSaveFile>

namespace wayfrel {
namespace {

bool WriteAll(QSaveFile& file, std::string_view bytes) {
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
}

}  // namespace

bool WriteFileAtomically(const QString& path, std::span<const std::string_view> pieces,
                         QString* error) {
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    for (const std::string_view piece : pieces) {
        written = written && WriteAll(file, piece);
    }
    // The explicit flush matters: QSaveFile buffers, and commit() does not
    // notice a write that fails while it flushes (disk full, file size limit),
    // so it would replace the old file with a cut-off one.
    written = written && file.flush() && file.commit();
    if (!written) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        file.cancelWriting();
    }
    return written;
}

}  // namespace wayfrel
