#pragma once

#include <string>
#include <vector>

#include "formats/gis_data.h"

namespace wayfrel {

// A folder of its own in GDAL's memory file system (/vsimem/…), removed with
// its files: GDAL writes a format's files there, and Take hands them over
// whole, so a file on disk is only ever written by the atomic writer.
class GdalMemoryFolder {
  public:
    GdalMemoryFolder();
    ~GdalMemoryFolder();
    GdalMemoryFolder(const GdalMemoryFolder&) = delete;
    GdalMemoryFolder& operator=(const GdalMemoryFolder&) = delete;
    const std::string& path() const { return path_; }

    // Every file written whose name starts with `stem`, the rest of its name
    // as the suffix, sorted by suffix.
    std::vector<GisFile> Take(const std::string& stem) const;

  private:
    std::string path_;
};

}  // namespace wayfrel
