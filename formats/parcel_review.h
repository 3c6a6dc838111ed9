#pragma once

// The areas of a submission file's parcels and the checks a reviewer makes
// before it is handed in.

#include <string>
#include <vector>

#include "formats/parcel_file.h"
#include "geodesy/system_projection.h"

namespace wayfrel {

// A parcel's areas, outer ring minus holes, m²: on the Gauss-Krüger plane
// (shoelace) and on the system's ellipsoid (the land-survey series,
// geodesy/parcel_area.h). Zero for a 点 or 线 parcel.
struct ParcelAreas {
    double plane = 0.0;
    double ellipsoidal = 0.0;
};
// Throws ArithmeticError when a corner cannot be projected back.
ParcelAreas AreasOf(const Parcel& parcel, const SystemProjection& projection);

// The declared 地块面积 (公顷) is taken as right when it lies within
// 1 m² + 0.05 % of the plane or of the ellipsoidal area (rounding to
// 0.0001 公顷 is ±0.5 m²; the two areas differ by about (y / R)² of the area,
// 0.06 % at 150 km from the meridian).
bool DeclaredAreaAgrees(double declaredSquareMetres, const ParcelAreas& areas);

// Something a reviewer would send back; the file is still read.
struct ParcelFinding {
    std::size_t line = 0;  // 1-based, the parcel line or the point's
    std::string message;   // "第7行 地块“D01”：…"
};

// Each ring closable (three corners at least for a 面), the point count equal
// to 界址点数 (counted with or without the repeated closing points), no two
// sides crossing or touching (within a ring or between rings), no corner
// given twice in a row, each hole inside the outer ring, and the declared
// area against the computed ones (DeclaredAreaAgrees).
std::vector<ParcelFinding> ReviewParcels(const ParcelFile& file,
                                         const SystemProjection& projection);

}  // namespace wayfrel
