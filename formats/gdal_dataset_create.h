#pragma once

#include <gdal_priv.h>

#include <string>

namespace wayfrel {

// Throws GisWriteError: GDAL could not write `what`, with GDAL's last message.
[[noreturn]] void FailGdalWrite(const std::string& what);

// A new vector dataset of the GDAL driver `driverName` at `path`; throws
// GisWriteError when the driver is missing or cannot make it.
GDALDatasetUniquePtr CreateGdalDataset(const char* driverName, const std::string& path);

}  // namespace wayfrel
