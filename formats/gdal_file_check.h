#pragma once

#include <cpl_error.h>
#include <cpl_vsi.h>

#include <optional>
#include <string>

namespace wayfrel {

// Why `path` cannot be a readable file, in the words the other readers use
// (GDAL's own message is empty for a missing file); none when it is a file.
inline std::optional<std::string> NotAFileReason(const std::string& path) {
    VSIStatBufL status;
    if (VSIStatL(path.c_str(), &status) != 0) {
        return "文件或文件夹不存在";
    }
    if (VSI_ISDIR(status.st_mode)) {
        return "这是一个文件夹，不是文件";
    }
    return std::nullopt;
}

// While it lives, GDAL's own messages ("ERROR 1: …", in English) are not
// printed: the callers name every failure in Chinese, quoting the last one
// (CPLGetLastErrorMsg still holds it).
class QuietGdalErrors {
  public:
    QuietGdalErrors() { CPLPushErrorHandler(CPLQuietErrorHandler); }
    ~QuietGdalErrors() { CPLPopErrorHandler(); }
    QuietGdalErrors(const QuietGdalErrors&) = delete;
    QuietGdalErrors& operator=(const QuietGdalErrors&) = delete;
};

}  // namespace wayfrel
