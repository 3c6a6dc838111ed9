/*
 * Turns GDAL failures into GisWriteError messages, and creates empty vector datasets for the
 * writers, failing with the driver's name or GDAL's last message.
 */
#include "formats/gdal_dataset_create.h"

#include <cpl_error.h>

#include "formats/gis_data.h"

namespace wayfrel {

void FailGdalWrite(const std::string& what) {
    const char* detail = CPLGetLastErrorMsg();
    throw GisWriteError("GDAL无法写入" + what +
                        (detail != nullptr && *detail != '\0' ? std::string("：") + detail : ""));
}

GDALDatasetUniquePtr CreateGdalDataset(const char* driverName, const std::string& path) {
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName);
    if (driver == nullptr) {
        throw GisWriteError(std::string("GDAL没有") + driverName + "驱动");
    }
    // Zero size, no bands and GDT_Unknown are how a vector-only dataset is requested.
    GDALDatasetUniquePtr dataset(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!dataset) {
        FailGdalWrite(path);
    }
    return dataset;
}

}  // namespace wayfrel
