#include "transformation.h"

#include <GeographicLib/Math.hpp>
#include <cmath>

namespace wayfrel {

namespace {

bool SameShift(const SevenParameters& a, const SevenParameters& b) {
    return a.dx == b.dx && a.dy == b.dy && a.dz == b.dz && a.rx == b.rx && a.ry == b.ry &&
           a.rz == b.rz && a.ppm == b.ppm;
}

}  // namespace

bool SameDatum(const CoordinateSystem& a, const CoordinateSystem& b) {
    const SystemEllipsoid ea = EllipsoidOf(a), eb = EllipsoidOf(b);
    return ea.a == eb.a && ea.inverseFlattening == eb.inverseFlattening &&
           SameShift(a.toWgs84, b.toWgs84);
}

Transformer::Transformer(const Transformation& transformation)
    : transformation_(transformation),
      source_(transformation.source),
      target_(transformation.target),
      wgs84_(StandardSystem(Datum::kWgs84)),
      sameDatum_(!transformation.direct &&
                 SameDatum(transformation.source, transformation.target)) {}

Transformer::~Transformer() = default;

GeodeticPoint Transformer::ToWgs84(const SystemProjection& system,
                                   const GeodeticPoint& point) const {
    GeodeticPoint out = wgs84_.FromEarthCentred(
        BursaWolfForward(system.ToEarthCentred(point), system.system().toWgs84));
    out.height = point.height;
    return out;
}

GeodeticPoint Transformer::FromWgs84(const SystemProjection& system,
                                     const GeodeticPoint& point) const {
    // The first guess takes the height as WGS-84's; then the guess moves by
    // what ToWgs84 of it misses, until it hits (the miss shrinks some 10⁵
    // times a step: two or three steps).
    GeodeticPoint guess = system.FromEarthCentred(
        BursaWolfInverse(wgs84_.ToEarthCentred(point), system.system().toWgs84));
    guess.height = point.height;
    for (int step = 0; step < 8; ++step) {
        const GeodeticPoint hit = ToWgs84(system, guess);
        const double dLatitude = point.latitude - hit.latitude;
        const double dLongitude = GeographicLib::Math::AngDiff(hit.longitude, point.longitude);
        guess.latitude += dLatitude;
        guess.longitude += dLongitude;
        if (std::fabs(dLatitude) < 1e-14 && std::fabs(dLongitude) < 1e-14) {
            break;
        }
    }
    return guess;
}

GeodeticPoint Transformer::ConvertGeodetic(const GeodeticPoint& point) const {
    if (sameDatum_) {
        return point;
    }
    if (transformation_.direct) {
        GeodeticPoint out = target_.FromEarthCentred(
            BursaWolfForward(source_.ToEarthCentred(point), *transformation_.direct));
        out.height = point.height;  // no height model: the height goes through
        return out;
    }
    return FromWgs84(target_, ToWgs84(source_, point));
}

SystemPoint Transformer::Convert(const SystemPoint& point) const {
    return target_.FromGeodetic(ConvertGeodetic(source_.ToGeodetic(point)));
}

}  // namespace wayfrel
