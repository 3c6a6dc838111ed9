/*
 * Converts points of one coordinate system between its own coordinates, geodetic latitude,
 * longitude and height, and earth-centred X, Y, Z, using GeographicLib. The constructor checks the
 * ellipsoid and projection, then builds a Geocentric object and, for projected systems, a
 * TransverseMercator one. ToGeodetic and FromGeodetic pass geographic systems through with the
 * longitude normalised. For projected systems they strip or add the zone prefix, apply the false
 * easting and northing, and refuse points more than 35° from the central meridian. Inputs and
 * computed results are checked with Finite.
 */
#include "system_projection.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Math.hpp>
#include <GeographicLib/TransverseMercator.hpp>
#include <cmath>
#include <optional>
#include <string>

#include "arithmetic_error.h"
#include "checked_math.h"

namespace wayfrel {
namespace {

using checked::Finite;

// A zone prefix occupies the millions of the easting: zone 38 with 437 330 m reads 38 437 330.
constexpr double kZoneUnit = 1000000.0;
// GeographicLib's series stays at nanometres within this distance.
constexpr double kReachDegrees = 35.0;

std::string EastingMessage(double easting, int zone) {
    return "easting " + std::to_string(easting) + " carries no zone number " + std::to_string(zone);
}

}  // namespace

ZonePrefixError::ZonePrefixError(double easting, int expectedZone)
    : ArithmeticError(EastingMessage(easting, expectedZone)),
      easting_(easting),
      expectedZone_(expectedZone) {}

ZoneEastingError::ZoneEastingError(double easting, int zone)
    : ArithmeticError("easting " + std::to_string(easting) + " cannot carry zone number " +
                      std::to_string(zone)),
      easting_(easting),
      zone_(zone) {}

struct SystemProjection::Impl {
    CoordinateSystem system;
    GeographicLib::Geocentric geocentric;
    std::optional<GeographicLib::TransverseMercator> projection;
};

SystemProjection::SystemProjection(const CoordinateSystem& system) {
    const SystemEllipsoid e = EllipsoidOf(system);
    // The negated comparisons also reject NaN. An inverse flattening above 1 keeps f below 1.
    if (!std::isfinite(e.a) || !(e.a > 0.0) || !std::isfinite(e.inverseFlattening) ||
        !(e.inverseFlattening > 1.0)) {
        throw ArithmeticError("invalid ellipsoid");
    }
    const double f = 1.0 / e.inverseFlattening;
    try {
        // The geocentric object is built first, inside the try, so a GeographicLib error from
        // either constructor becomes ArithmeticError.
        impl_ = std::make_unique<Impl>(Impl{system, GeographicLib::Geocentric(e.a, f), {}});
        if (system.projection) {
            const GaussKrugerProjection& p = *system.projection;
            // Finite throws on any non-finite projection parameter before the projection is built.
            for (double v :
                 {p.centralMeridian, p.k0, p.falseEasting, p.falseNorthing, p.projectionHeight}) {
                Finite(v);
            }
            // The projection's axis is a + projection height, so a height at or below −a is
            // refused.
            if (!(p.k0 > 0.0) || !(e.a + p.projectionHeight > 0.0)) {
                throw ArithmeticError("invalid projection");
            }
            impl_->projection.emplace(e.a + p.projectionHeight, f, p.k0);
        }
    } catch (const GeographicLib::GeographicErr& error) {
        throw ArithmeticError(error.what());
    }
}

SystemProjection::~SystemProjection() = default;
SystemProjection::SystemProjection(SystemProjection&&) noexcept = default;
SystemProjection& SystemProjection::operator=(SystemProjection&&) noexcept = default;

const CoordinateSystem& SystemProjection::system() const {
    return impl_->system;
}

GeodeticPoint SystemProjection::ToGeodetic(const SystemPoint& point) const {
    Finite(point.x);
    Finite(point.y);
    Finite(point.h);
    if (!impl_->projection) {
        // For a geographic system, x is latitude and y is longitude.
        if (std::fabs(point.x) > 90.0) {
            throw ArithmeticError("latitude beyond 90 degrees");
        }
        return {point.x, GeographicLib::Math::AngNormalize(point.y), point.h};
    }
    const GaussKrugerProjection& p = *impl_->system.projection;
    double easting = point.y;
    // The prefix is removed only from eastings of 10⁶ m or more. 38 437 330 gives zone 38 and 437
    // 330, while a plain 437 330 passes unchanged.
    if (p.zonePrefix != 0 && easting >= kZoneUnit) {
        const double zone = std::floor(easting / kZoneUnit);
        if (zone != p.zonePrefix) {
            throw ZonePrefixError(point.y, p.zonePrefix);
        }
        easting -= zone * kZoneUnit;
    }
    double latitude = 0.0, longitude = 0.0, gamma = 0.0, k = 0.0;
    // GeographicLib takes the easting as x and the northing as y.
    impl_->projection->Reverse(p.centralMeridian, easting - p.falseEasting,
                               point.x - p.falseNorthing, latitude, longitude, gamma, k);
    Finite(latitude);
    Finite(longitude);
    // AngDiff measures across the ±180° seam, so 179° and −179° are 2° apart.
    if (std::fabs(GeographicLib::Math::AngDiff(p.centralMeridian, longitude)) > kReachDegrees) {
        throw ArithmeticError("point too far from the central meridian");
    }
    return {latitude, longitude, point.h};
}

SystemPoint SystemProjection::FromGeodetic(const GeodeticPoint& point) const {
    Finite(point.latitude);
    Finite(point.longitude);
    Finite(point.height);
    if (std::fabs(point.latitude) > 90.0) {
        throw ArithmeticError("latitude beyond 90 degrees");
    }
    if (!impl_->projection) {
        return {point.latitude, GeographicLib::Math::AngNormalize(point.longitude), point.height};
    }
    const GaussKrugerProjection& p = *impl_->system.projection;
    // Checked before projecting, so a far point throws instead of being projected.
    if (std::fabs(GeographicLib::Math::AngDiff(p.centralMeridian, point.longitude)) >
        kReachDegrees) {
        throw ArithmeticError("point too far from the central meridian");
    }
    double x = 0.0, y = 0.0, gamma = 0.0, k = 0.0;
    impl_->projection->Forward(p.centralMeridian, point.latitude, point.longitude, x, y, gamma, k);
    SystemPoint out;
    // Swapped back: the projection's y is the northing, written as x.
    out.x = Finite(y + p.falseNorthing);
    out.y = Finite(x + p.falseEasting);
    if (p.zonePrefix != 0) {
        // An easting outside 0…10⁶ m would read back as another zone's.
        if (!(out.y >= 0.0 && out.y < kZoneUnit)) {
            throw ZoneEastingError(out.y, p.zonePrefix);
        }
        // For zone 38, 437 330 becomes 38 437 330.
        out.y += p.zonePrefix * kZoneUnit;
    }
    out.h = point.height;
    return out;
}

Coord3 SystemProjection::ToEarthCentred(const GeodeticPoint& point) const {
    double X = 0.0, Y = 0.0, Z = 0.0;
    // Latitude, longitude and height are checked before the call, and X, Y and Z after it.
    impl_->geocentric.Forward(Finite(point.latitude), Finite(point.longitude), Finite(point.height),
                              X, Y, Z);
    return {Finite(X), Finite(Y), Finite(Z)};
}

GeodeticPoint SystemProjection::FromEarthCentred(const Coord3& xyz) const {
    double latitude = 0.0, longitude = 0.0, height = 0.0;
    impl_->geocentric.Reverse(Finite(xyz.C1), Finite(xyz.C2), Finite(xyz.C3), latitude, longitude,
                              height);
    return {Finite(latitude), Finite(longitude), Finite(height)};
}

}  // namespace wayfrel
