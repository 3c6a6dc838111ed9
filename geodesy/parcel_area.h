#pragma once

#include <span>

#include "coordinate_system.h"
#include "system_projection.h"

namespace wayfrel {

// A corner of a parcel's ring on a Gauss-Krüger plane: x northing, y easting
// (m), as the file writes them (a zone number in front of y cancels out of the
// plane area and is accepted by the projection).
struct PlaneCorner {
    double x = 0.0;
    double y = 0.0;
};

// Land measures: 1 公顷 = 10 000 m², 1 亩 = 10 000 / 15 m².
inline constexpr double kSquareMetresPerHectare = 10000.0;
inline constexpr double kSquareMetresPerMu = 10000.0 / 15.0;

// The area enclosed by a ring (m², positive whatever its direction), by the
// shoelace formula on coordinates taken relative to the first corner (so
// that 7-digit northings and 8-digit eastings cost no digits). A repeated
// closing corner changes nothing. Exact up to the rounding of the products:
// about 10⁻⁹ of the area plus 10⁻⁸ m² per corner.
double RingPlaneArea(std::span<const PlaneCorner> ring);

// The area of an ellipsoidal trapezoid between the parallels b1 and b2 over a
// longitude difference dl (radians), on the ellipsoid a, 1/f: the series of
// the national land-survey rules,
//   S = 2b²·ΔL·[A·sin(ΔB/2)·cos Bm − B·sin(3ΔB/2)·cos 3Bm + C·sin(5ΔB/2)·cos 5Bm
//               − D·sin(7ΔB/2)·cos 7Bm + E·sin(9ΔB/2)·cos 9Bm]
// with ΔB = b2 − b1, Bm = (b1 + b2)/2 and A…E its constants in e² to e⁸
// (truncation about e¹⁰ ≈ 10⁻¹¹ of the area). Signed: positive for b2 > b1,
// dl > 0.
double TrapezoidArea(double b1, double b2, double dl, double a, double inverseFlattening);

// The ellipsoidal area of a ring (m², positive) as the land-survey rules
// compute it: each corner back to latitude and longitude on the system's own
// ellipsoid and meridian (`projection`), then for every side the trapezoid
// between a reference parallel and the side's mean latitude over the side's
// longitude difference, summed. Sides longer than 10 m are first split on the
// plane into pieces of at most 10 m: the series takes each piece as a line of
// constant azimuth, where the plane's straight side is (nearly) a geodesic;
// unsplit, a 360 m diagonal side is 0.15 m² off, 3 km sides 160 m² on
// 5 km². Against GeographicLib's geodesic polygon through the same corners
// (parcel_area_test) the figure agrees within 0.002 m² up to 1 km² and
// within 4.3·10⁻⁷ of the area up to 100 km² (the straight plane side bowing
// from the geodesic by millimetres). Throws ArithmeticError as the
// projection does.
double RingEllipsoidalArea(std::span<const PlaneCorner> ring, const SystemProjection& projection);

}  // namespace wayfrel
