#pragma once

#include <array>
#include <string>
#include <string_view>

namespace wayfrel {

// A saved GPX file is the UTF-8 byte-order mark, the saved text in UTF-8 and
// one CR LF after it; nothing else.
inline constexpr std::string_view kGpxFileStart = "\xEF\xBB\xBF";
inline constexpr std::string_view kGpxFileEnd = "\r\n";

// The file's content for `utf8Text` as its three pieces, for writers that
// stream them without joining a second copy of a long document.
inline std::array<std::string_view, 3> GpxFilePieces(std::string_view utf8Text) {
    return {kGpxFileStart, utf8Text, kGpxFileEnd};
}

// The whole file content for `utf8Text`.
std::string GpxFileBytes(std::string_view utf8Text);

}  // namespace wayfrel
