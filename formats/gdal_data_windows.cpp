// On Windows the data ship beside wayfrel.exe: share\proj (proj.db) and
// share\gdal. A PROJ_DATA or GDAL_DATA the user set still wins.
#include <windows.h>

#include <cpl_conv.h>
#include <ogr_srs_api.h>

#include <cstdlib>
#include <string>

#include "formats/gdal_data.h"

namespace wayfrel {
namespace {

// The folder of the running program, in UTF-8 (GDAL's and PROJ's file names).
std::string ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    path.resize(path.find_last_of(L"\\/") + 1);
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), utf8.data(), size,
                          nullptr, nullptr);
    return utf8;
}

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

void PointGdalAtItsData() {
    const std::string folder = ProgramFolder();
    if (folder.empty()) {
        return;
    }
    if (!Set("PROJ_DATA") && !Set("PROJ_LIB")) {
        const std::string proj = folder + "share\\proj";
        const char* const paths[] = {proj.c_str(), nullptr};
        OSRSetPROJSearchPaths(paths);
    }
    if (!Set("GDAL_DATA")) {
        CPLSetConfigOption("GDAL_DATA", (folder + "share\\gdal").c_str());
    }
    // File names reach GDAL in UTF-8, the program's code page.
    CPLSetConfigOption("GDAL_FILENAME_IS_UTF8", "YES");
}

}  // namespace wayfrel
