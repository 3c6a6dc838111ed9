/*
 * Joins the byte-order mark, the UTF-8 text and the closing CR LF.
 */
#include "formats/gpx_file.h"

namespace wayfrel {

std::string GpxFileBytes(std::string_view utf8Text) {
    std::string bytes;
    for (const std::string_view piece : GpxFilePieces(utf8Text)) {
        bytes += piece;
    }
    return bytes;
}

}  // namespace wayfrel
