/*
 * Gives each GdalMemoryFolder a fresh /vsimem folder, numbered from a counter shared by all
 * instances, and removes the folder with everything in it on destruction. Take copies out the
 * bytes of the files GDAL wrote there.
 */
#include "formats/gdal_memory_folder.h"

#include <cpl_conv.h>
#include <cpl_string.h>
#include <cpl_vsi.h>

#include <algorithm>
#include <atomic>

namespace wayfrel {

GdalMemoryFolder::GdalMemoryFolder() {
    static std::atomic<unsigned long> counter{0};
    path_ = "/vsimem/wayfrel_out_" + std::to_string(++counter);
    VSIMkdir(path_.c_str(), 0755);
}

GdalMemoryFolder::~GdalMemoryFolder() {
    VSIRmdirRecursive(path_.c_str());
}

std::vector<GisFile> GdalMemoryFolder::Take(const std::string& stem) const {
    std::vector<GisFile> files;
    char** names = VSIReadDir(path_.c_str());
    for (int i = 0; names != nullptr && names[i] != nullptr; ++i) {
        const std::string name = names[i];
        vsi_l_offset length = 0;
        const std::string full = path_ + "/" + name;
        // FALSE leaves the buffer owned by the memory file: the string below copies the bytes, and
        // the folder's removal frees the buffer.
        GByte* data = VSIGetMemFileBuffer(full.c_str(), &length, FALSE);
        if (data == nullptr || name.rfind(stem, 0) != 0) {
            continue;
        }
        // The stem is cut off, so stem "p" turns "p.shp" into the suffix ".shp".
        files.push_back({name.substr(stem.size()), std::string(reinterpret_cast<const char*>(data),
                                                               static_cast<std::size_t>(length))});
    }
    CSLDestroy(names);
    std::sort(files.begin(), files.end(),
              [](const GisFile& a, const GisFile& b) { return a.suffix < b.suffix; });
    return files;
}

}  // namespace wayfrel
