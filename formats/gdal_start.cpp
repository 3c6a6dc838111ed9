/*
 * Points GDAL at its data, then registers its drivers, exactly once across all threads.
 */
#include "formats/gdal_start.h"

#include <gdal.h>

#include <mutex>

#include "formats/gdal_data.h"

namespace wayfrel {

void StartGdal() {
    static std::once_flag once;
    std::call_once(once, [] {
        PointGdalAtItsData();
        GDALAllRegister();
    });
}

}  // namespace wayfrel
