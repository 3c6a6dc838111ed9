/*
 * Converts WGS-84 latitude, longitude and height to Gauss-Krüger plane coordinates on a local
 * datum. The constructor sets up everything that does not depend on the point: both Geocentric
 * ellipsoids, the transverse Mercator with scale 1 on the local ellipsoid, and, when Lo is given,
 * the meridian in degrees and its zone number. A bad fixed zone therefore fails at construction.
 * Convert goes earth-centred on WGS-84, removes the shift, returns to geodetic coordinates on the
 * local ellipsoid, and projects about the fixed meridian or the point's own zone meridian.
 */
#include "wgs84_to_plane.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Math.hpp>
#include <GeographicLib/TransverseMercator.hpp>
#include <charconv>
#include <cmath>
#include <string>

#include "arithmetic_error.h"
#include "checked_math.h"
#include "packed_angle.h"
#include "shift_model.h"

namespace wayfrel {
namespace {

constexpr double kFalseEasting = 500000.0;
// GeographicLib's series stays at nanometres within this distance.
constexpr double kReachDegrees = 35.0;

// The ellipsoid table gives a and b, while GeographicLib takes a and the flattening.
double Flattening(const Ellipsoid& e) {
    return (e.a - e.b) / e.a;
}

// to_chars writes the shortest text that reads back as the same double, such as 114.5, and 32
// characters hold any double.
std::string DegreesText(double degrees) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, degrees).ptr;
    return std::string(text, end);
}

}  // namespace

ZoneNumberError::ZoneNumberError(double meridianDegrees, ZoneWidth width)
    : std::runtime_error("central meridian " + DegreesText(meridianDegrees) + " has no " +
                         (width == ZoneWidth::kThree ? "3" : "6") + "-degree zone number"),
      meridian_(meridianDegrees),
      width_(width) {}

double PackedToDegrees(double packed) {
    const double degrees =
        checked::Finite(DmsToRad(checked::Finite(packed)) * 180.0 / 3.14159265359);
    // Radians and back leave a few ulps; a whole-degree meridian must stay
    // whole so that its zone number is found. 1e-12° is 0.1 µm on the ground.
    const double whole = std::round(degrees);
    return std::fabs(degrees - whole) < 1e-12 ? whole : degrees;
}

// Built once in the constructor and held through a pointer to const, so Convert can be const and
// does no setup per call.
struct Wgs84ToPlane::Impl {
    GeographicLib::Geocentric wgs84;
    GeographicLib::Geocentric local;
    GeographicLib::TransverseMercator projection;
    ReverseParameters parameters;
    std::optional<double> fixedMeridian;  // degrees
    // The zone number is set only when Lo is fixed and zonePrefix is asked for; otherwise it stays
    // 0.
    int fixedZone = 0;
};

Wgs84ToPlane::Wgs84ToPlane(const Ellipsoid& local, const ReverseParameters& parameters) {
    const Ellipsoid& wgs84 = EllipsoidFor("84");
    std::optional<double> meridian;
    int zone = 0;
    if (parameters.lo) {
        meridian = PackedToDegrees(*parameters.lo);
        // Only a fixed meridian can have its zone number checked here; automatic meridians are
        // checked point by point in Convert.
        if (parameters.zonePrefix) {
            const std::optional<int> number = ZoneNumberOf(*meridian, parameters.zoneWidth);
            if (!number) {
                throw ZoneNumberError(*meridian, parameters.zoneWidth);
            }
            zone = *number;
        }
    }
    impl_ = std::make_unique<const Impl>(Impl{
        .wgs84 = GeographicLib::Geocentric(wgs84.a, Flattening(wgs84)),
        .local = GeographicLib::Geocentric(local.a, Flattening(local)),
        .projection = GeographicLib::TransverseMercator(local.a, Flattening(local), 1.0),
        .parameters = parameters,
        .fixedMeridian = meridian,
        .fixedZone = zone,
    });
}

Wgs84ToPlane::~Wgs84ToPlane() = default;

PlaneCoordinates Wgs84ToPlane::Convert(double latitude, double longitude, double height) const {
    checked::Finite(latitude);
    checked::Finite(longitude);
    checked::Finite(height);
    // Longitude needs no range check here: AngDiff below compares it modulo 360°, so inputs in
    // 0..360 and −180..180 both work.
    if (std::fabs(latitude) > 90.0) {
        throw ArithmeticError("invalid operation: latitude " + DegreesText(latitude) +
                              " outside -90..90");
    }
    const Impl& m = *impl_;
    const ReverseParameters& p = m.parameters;

    double X = 0, Y = 0, Z = 0;
    m.wgs84.Forward(latitude, longitude, height, X, Y, Z);
    const SevenParameters shift{p.dx, p.dy, p.dz, p.rx, p.ry, p.rz, p.ppm};
    // With no rotations or scale the inverse is a plain subtraction of (dx, dy, dz); otherwise
    // BursaWolfInverse undoes the whole seven-parameter shift.
    if (shift.IsThreeParameter()) {
        X -= p.dx;
        Y -= p.dy;
        Z -= p.dz;
    } else {
        const Coord3 local = BursaWolfInverse(Coord3{X, Y, Z}, shift);
        X = local.C1;
        Y = local.C2;
        Z = local.C3;
    }
    double lat = 0, lon = 0, h = 0;
    m.local.Reverse(checked::Finite(X), checked::Finite(Y), checked::Finite(Z), lat, lon, h);

    PlaneCoordinates out;
    // The automatic meridian comes from the longitude after the datum step, so a point near a zone
    // edge is zoned by its local longitude, not by its WGS-84 one.
    out.meridian = m.fixedMeridian ? *m.fixedMeridian : ZoneMeridian(lon, p.zoneWidth);
    if (std::fabs(GeographicLib::Math::AngDiff(out.meridian, lon)) > kReachDegrees) {
        throw ArithmeticError("invalid operation: longitude " + DegreesText(lon) +
                              " is more than 35 degrees from the central meridian " +
                              DegreesText(out.meridian));
    }
    double easting = 0, northing = 0;
    // GeographicLib returns the easting relative to the meridian and the northing from the
    // equator; the false easting is added below.
    m.projection.Forward(out.meridian, lat, lon, easting, northing);

    out.x = checked::Finite(northing);
    out.y = checked::Finite(easting + kFalseEasting);
    out.h = checked::Finite(h);
    // A fixed meridian reuses the zone found at construction, while an automatic one looks up its
    // zone per point and can throw ZoneNumberError.
    if (p.zonePrefix) {
        if (m.fixedMeridian) {
            out.zone = m.fixedZone;
        } else {
            const std::optional<int> number = ZoneNumberOf(out.meridian, p.zoneWidth);
            if (!number) {
                throw ZoneNumberError(out.meridian, p.zoneWidth);
            }
            out.zone = *number;
        }
        out.y = WithZoneNumber(out.y, out.zone);
    }
    return out;
}

}  // namespace wayfrel
