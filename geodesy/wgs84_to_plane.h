#pragma once

#include <memory>
#include <optional>
#include <stdexcept>

#include "ellipsoid.h"
#include "zone.h"

namespace wayfrel {

// How the reverse run places its points.
struct ReverseParameters {
    // Central meridian as a packed angle (the Lo box); none: each point gets the
    // meridian of its own zone of width `zoneWidth` (ZoneMeridian of its
    // longitude on the local datum).
    std::optional<double> lo = std::nullopt;
    // Width of the automatic zones, and the numbering used by `zonePrefix`.
    ZoneWidth zoneWidth = ZoneWidth::kThree;
    // Write the zone number in front of the easting (ZoneNumberOf, WithZoneNumber).
    bool zonePrefix = false;
    // Shift, m: local earth-centred coordinates plus (dx, dy, dz) are WGS-84's,
    // as in PlaneToWgs84; this run subtracts it.
    double dx = 0.0;
    double dy = 0.0;
    double dz = 0.0;
    // The rest of a seven-parameter (Bursa-Wolf, coordinate-frame) shift:
    // rotations in arc-seconds and the scale change in ppm. All zero: the
    // three-parameter shift above; otherwise the exact inverse of
    // BursaWolfForward (geodesy/shift_model.h) undoes the whole shift.
    double rx = 0.0;
    double ry = 0.0;
    double rz = 0.0;
    double ppm = 0.0;
};

// One point on the local datum's Gauss-Krüger plane.
struct PlaneCoordinates {
    double x = 0.0;         // northing, m north of the equator
    double y = 0.0;         // easting, m, with the 500 000 m false easting and, when asked
                            // for, zone·1 000 000 in front
    double h = 0.0;         // ellipsoidal height on the local datum, m
    double meridian = 0.0;  // central meridian used, decimal degrees
    int zone = 0;           // zone number in front of y; 0 when there is none
};

// Thrown when a zone number was asked for but the point's central meridian has
// none that ReadZoneNumber reads back (a meridian that is not one of the
// width's, or a zone outside 13–23 / 24–45).
class ZoneNumberError : public std::runtime_error {
  public:
    ZoneNumberError(double meridianDegrees, ZoneWidth width);
    double meridian() const { return meridian_; }
    ZoneWidth width() const { return width_; }

  private:
    double meridian_;
    ZoneWidth width_;
};

// WGS-84 latitude, longitude and ellipsoidal height to Gauss-Krüger plane
// coordinates on a local datum: earth-centred coordinates on WGS-84, minus
// (dx, dy, dz), geodetic coordinates on the local ellipsoid, then the
// transverse Mercator projection with scale 1 on the central meridian, no false
// northing and a false easting of 500 000 m.
//
// Built on GeographicLib: Geocentric (exact closed form, accurate to
// nanometres) and TransverseMercator (Krüger's series to sixth order, accurate
// to 5 nm within 35° of the central meridian). Both ellipsoids come from the
// table's a and b (f = (a − b)/a; WGS-84 as DatumCode "84"). The whole chain
// therefore adds well under a micrometre to the shift model itself.
//
// Units: degrees in, metres out; the longitude may be given in −180..180 or
// 0..360.
class Wgs84ToPlane {
  public:
    // Throws ZoneNumberError when a fixed Lo with zonePrefix has no zone
    // number of `zoneWidth`, ArithmeticError when Lo is not finite.
    Wgs84ToPlane(const Ellipsoid& local, const ReverseParameters& parameters);
    ~Wgs84ToPlane();
    Wgs84ToPlane(const Wgs84ToPlane&) = delete;
    Wgs84ToPlane& operator=(const Wgs84ToPlane&) = delete;

    // Throws ArithmeticError for a non-finite input or result, a latitude
    // outside −90..90 or a point more than 35° of longitude from its central
    // meridian (where the series loses its accuracy); ZoneNumberError as above
    // for an automatic meridian without a readable zone number.
    PlaneCoordinates Convert(double latitude, double longitude, double height) const;

  private:
    struct Impl;
    std::unique_ptr<const Impl> impl_;
};

// The packed angle `packed` in decimal degrees, exactly as PlaneToWgs84 reads
// its L0 (DmsToRad, with the same π), so that a meridian given to both runs is
// the same meridian; within 1e-12° of a whole degree it is that whole degree.
double PackedToDegrees(double packed);

}  // namespace wayfrel
