#pragma once

namespace wayfrel {

// Registers GDAL's drivers once, after pointing GDAL and PROJ at their data
// (proj.db, GDAL's tables): on Windows the folders beside wayfrel.exe, where
// nothing else provides them; on Linux the system's. Safe from any thread.
void StartGdal();

}  // namespace wayfrel
