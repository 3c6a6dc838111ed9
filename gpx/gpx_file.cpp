/*
 * Builds a saved GPX file's bytes: start marker, the text unchanged, end marker.
 */
#include "gpx_file.h"

namespace wayfrel {

std::string GpxFileBytes(std::string_view utf8Text) {
    std::string bytes;
    bytes.reserve(kGpxFileStart.size() + utf8Text.size() + kGpxFileEnd.size());
    bytes += kGpxFileStart;
    bytes += utf8Text;
    bytes += kGpxFileEnd;
    return bytes;
}

}  // namespace wayfrel
