#pragma once

namespace wayfrel {

// Tells GDAL and PROJ where their data files are, where the system does not
// (gdal_start.h calls it once, before anything else of GDAL).
void PointGdalAtItsData();

}  // namespace wayfrel
