#pragma once

#include <memory>
#include <optional>
#include <string>

#include "geodesy/geoid_grid.h"

namespace wayfrel {

// A geoid grid file by its name's ending: .gtx and .ggf read here
// (formats/geoid_file.h), GeoTIFF (.tif, .tiff), ISG (.isg), BYN (.byn) and
// NGS (.bin) through GDAL; another ending is tried with those GDAL drivers.
// GDAL's pixel corners become the nodes at the pixel centres; the band's
// scale and offset are applied, its no-data value marks no value. Checked as
// read: a file, a latitude/longitude grid without rotation, bounds and size
// (GeoidGridProblem, kMostGeoidNodes). Throws GeoidError naming the file.
GeoidGrid ReadGeoidFile(const std::string& path);

// Debian's proj-data EGM96 (egm96_15.gtx, 15′) where PROJ looks for it:
// $PROJ_DATA, $PROJ_LIB, /usr/share/proj, /usr/local/share/proj.
std::optional<std::string> FindEgm96();

// The grid a spelling names: "egm96" (FindEgm96) or a file's path; each read
// once per program. Throws GeoidError.
std::shared_ptr<const GeoidGrid> LoadGeoidGrid(const std::string& spelling);

// Makes LoadGeoid (geodesy/geoid_grid.h) read files through LoadGeoidGrid.
void InstallGeoidFiles();

inline constexpr const char* kEgm96Spelling = "egm96";

}  // namespace wayfrel
