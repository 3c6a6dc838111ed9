#pragma once

#include <stdexcept>
#include <string>

#include "geodesy/coordinate_system.h"

namespace wayfrel {

// Coordinate systems from outside, read through GDAL/PROJ (OSR): an EPSG code
// ("EPSG:4526"), WKT 1 or 2, an ArcGIS .prj (ESRI WKT), a PROJ string.
//  - Gauss-Krüger on Beijing-1954, Xi'an-1980, CGCS2000 (and transverse
//    Mercator on WGS-84) become Wayfrel's own spelling of the same system:
//    the datum, a standard 3° or 6° zone with its number in front of the
//    easting when the false easting carries it (zone3=N / zone6=N), the zone
//    without it (prefix=no: the "CM" systems; 3° or 6° as the name says, a
//    meridian of the other width otherwise lo=), any other meridian lo=, and
//    k0, fe, fn as given;
//  - any other transverse Mercator or geographic system becomes a user
//    system: custom:a=…,rf=… with its projection parameters;
//  - a TOWGS84 becomes the shift (position-vector rotations negated to
//    Wayfrel's coordinate frame); without one a datum keeps its own.
// Anything else (Web Mercator, Lambert, another unit than the metre, a
// vertical or compound system) is refused by name.
// Throws SystemImportError (Chinese message).
CoordinateSystem SystemFromDefinition(const std::string& definition);
// The same from a file (.prj, .wkt, any text GDAL reads as a definition).
CoordinateSystem SystemFromFile(const std::string& path);

// The system as WKT2 (2019) and as a PROJ string (with +towgs84 for a shift),
// as a GIS needs it (formats/gdal_crs.h FillSpatialReference).
std::string SystemWkt2(const CoordinateSystem& system);
std::string SystemProjString(const CoordinateSystem& system);

class SystemImportError : public std::runtime_error {
  public:
    explicit SystemImportError(const std::string& what) : std::runtime_error(what) {}
};

// What the system spelling takes besides DATUM[:…]: "EPSG:NNNN" and
// "@FILE"; true for those (the resolver then calls ImportSystem).
bool IsImportSpelling(const std::string& text);
CoordinateSystem ImportSystem(const std::string& text);

}  // namespace wayfrel
