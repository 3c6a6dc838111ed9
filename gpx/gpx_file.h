#pragma once

#include <string>
#include <string_view>

namespace wayfrel {

// A saved GPX file is the UTF-8 byte-order mark, the saved text in UTF-8 and
// one CR LF after it; nothing else.
inline constexpr std::string_view kGpxFileStart = "\xEF\xBB\xBF";
inline constexpr std::string_view kGpxFileEnd = "\r\n";

// The whole file content for `utf8Text`.
std::string GpxFileBytes(std::string_view utf8Text);

}  // namespace wayfrel
