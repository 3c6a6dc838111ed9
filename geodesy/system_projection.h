#pragma once

#include <memory>

#include "arithmetic_error.h"
#include "coord3.h"
#include "coordinate_system.h"

namespace wayfrel {

// A point in a system's own form. Plane: x northing, y easting (m, with the
// system's false northing, false easting and, when it has one, the zone number
// in front); geographic: x latitude, y longitude (decimal degrees). h: height,
// m, taken as ellipsoidal height on the system's datum.
struct SystemPoint {
    double x = 0.0;
    double y = 0.0;
    double h = 0.0;
};

// Latitude, longitude (decimal degrees) and ellipsoidal height (m) on a
// system's own ellipsoid.
struct GeodeticPoint {
    double latitude = 0.0;
    double longitude = 0.0;
    double height = 0.0;
};

// One system's coordinates to geodetic ones and back, and geodetic ones to
// earth-centred ones on the system's ellipsoid.
//
// Built on GeographicLib: TransverseMercator (Krüger's series to sixth order,
// accurate to 5 nm within 35° of longitude of the central meridian) on the
// ellipsoid enlarged by the projection height (a + H0, the same flattening),
// with scale k0 on the central meridian; Geocentric (closed form, nanometres)
// on the system's own ellipsoid. PROJ reproduces the projection with
// `+proj=tmerc +lon_0=L0 +k_0=k0 +x_0=FE(+zone·10⁶) +y_0=FN +a=(a+H0) +rf=1/f`.
// The latitude on the enlarged ellipsoid is taken as the latitude on the own
// one (the convention of the projection height: lengths on the plane are those
// at height H0). Degrees in and out; longitudes come out in −180..180.
class SystemProjection {
  public:
    // Throws ArithmeticError for an ellipsoid or projection GeographicLib
    // cannot take (a not positive, k0 not positive, non-finite fields).
    explicit SystemProjection(const CoordinateSystem& system);
    ~SystemProjection();
    SystemProjection(SystemProjection&&) noexcept;
    SystemProjection& operator=(SystemProjection&&) noexcept;

    // Plane or geographic to geodetic. A plane easting of a system with a zone
    // number must carry that number (⌊Y / 10⁶⌋ = zone) or none at all
    // (Y < 10⁶); any other number in front throws ZonePrefixError. Throws ArithmeticError for
    // a non-finite input or result, a latitude beyond ±90°, or a point more
    // than 35° of longitude from the central meridian.
    GeodeticPoint ToGeodetic(const SystemPoint& point) const;
    // Geodetic to the system's form; the easting carries the zone number when
    // the system writes one, and must then lie within 0…10⁶ m before it (else
    // it would read back as another zone: ZoneEastingError). Throws
    // ArithmeticError as above.
    SystemPoint FromGeodetic(const GeodeticPoint& point) const;

    // Geodetic on this ellipsoid to earth-centred X, Y, Z (m) and back.
    Coord3 ToEarthCentred(const GeodeticPoint& point) const;
    GeodeticPoint FromEarthCentred(const Coord3& xyz) const;

    const CoordinateSystem& system() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// An easting whose zone number is not the system's.
class ZonePrefixError : public ArithmeticError {
  public:
    ZonePrefixError(double easting, int expectedZone);
    double easting() const { return easting_; }
    int expectedZone() const { return expectedZone_; }

  private:
    double easting_;
    int expectedZone_;
};

// A point whose easting (before the zone number) falls outside 0…10⁶ m on a
// system that writes its zone number: with the number in front it would read
// back as another zone's point.
class ZoneEastingError : public ArithmeticError {
  public:
    ZoneEastingError(double easting, int zone);
    double easting() const { return easting_; }  // m, without the zone number
    int zone() const { return zone_; }

  private:
    double easting_;
    int zone_;
};

}  // namespace wayfrel
