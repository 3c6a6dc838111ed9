#pragma once

#include <QString>
#include <span>
#include <string_view>

namespace wayfrel {

// The one way Wayfrel writes a file. The bytes `pieces` hold, one after the
// other, replace the file at `path` only once every byte was written and
// flushed; on any failure the old file (if any) is untouched, no partial file
// is left, `error` (when given) holds the system's reason and the result is
// false.
bool WriteFileAtomically(const QString& path, std::span<const std::string_view> pieces,
                         QString* error);
inline bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error) {
    return WriteFileAtomically(path, std::span(&bytes, 1), error);
}

}  // namespace wayfrel
