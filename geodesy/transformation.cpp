#include "transformation.h"

#include <GeographicLib/Math.hpp>
#include <cmath>

#include "checked_math.h"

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
                 SameDatum(transformation.source, transformation.target)) {
    if (transformation.HasLocalModel() && transformation.target.IsGeographic()) {
        throw ArithmeticError("a local model needs a projected target system");
    }
}

Transformer::~Transformer() = default;

GeodeticPoint Transformer::ToWgs84(const SystemProjection& system,
                                   const GeodeticPoint& point) const {
    GeodeticPoint out = wgs84_.FromEarthCentred(
        BursaWolfForward(system.ToEarthCentred(point), system.system().toWgs84));
    out.height = point.height;
    return out;
}

namespace {

// Moves `guess` by what `forward` of it misses `point` in latitude and
// longitude until it hits (to 1e-14°; the miss shrinks some 10⁵ times a step,
// so two or three steps); the height is kept as guessed.
template <typename Forward>
GeodeticPoint HitByIteration(GeodeticPoint guess, const GeodeticPoint& point, Forward forward) {
    for (int step = 0; step < 8; ++step) {
        const GeodeticPoint hit = forward(guess);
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

}  // namespace

GeodeticPoint Transformer::FromWgs84(const SystemProjection& system,
                                     const GeodeticPoint& point) const {
    // The first guess takes the height as WGS-84's; then the guess moves by
    // what ToWgs84 of it misses, until it hits (the miss shrinks some 10⁵
    // times a step: two or three steps).
    GeodeticPoint guess = system.FromEarthCentred(
        BursaWolfInverse(wgs84_.ToEarthCentred(point), system.system().toWgs84));
    guess.height = point.height;
    return HitByIteration(guess, point, [&](const GeodeticPoint& g) { return ToWgs84(system, g); });
}

GeodeticPoint Transformer::ConvertGeodetic(const GeodeticPoint& point) const {
    if (sameDatum_) {
        return point;
    }
    if (transformation_.direct) {
        GeodeticPoint out = target_.FromEarthCentred(
            BursaWolfForward(source_.ToEarthCentred(point), *transformation_.direct));
        if (!transformation_.local.height) {
            out.height = point.height;  // no height model: the height goes through
        }
        return out;
    }
    return FromWgs84(target_, ToWgs84(source_, point));
}

GeodeticPoint Transformer::ConvertGeodeticBack(const GeodeticPoint& point) const {
    if (sameDatum_) {
        return point;
    }
    if (!transformation_.direct) {
        return FromWgs84(source_, ToWgs84(target_, point));
    }
    if (transformation_.local.height) {
        // The earth-centred point went through whole: its exact inverse.
        return source_.FromEarthCentred(
            BursaWolfInverse(target_.ToEarthCentred(point), *transformation_.direct));
    }
    // The forward step keeps the height but not the earth-centred point's, so
    // its inverse is found on the forward step itself: a first guess by the
    // inverse shift, then moved by what the forward step misses (the miss
    // shrinks some 10⁵ times a step).
    GeodeticPoint guess = source_.FromEarthCentred(
        BursaWolfInverse(target_.ToEarthCentred(point), *transformation_.direct));
    guess.height = point.height;
    return HitByIteration(guess, point, [&](const GeodeticPoint& g) { return ConvertGeodetic(g); });
}

namespace {

// The zone number's part of an easting, m (0 for a system without one).
double PrefixOf(const CoordinateSystem& system) {
    return system.projection ? system.projection->zonePrefix * 1e6 : 0.0;
}

}  // namespace

double Transformer::GeoidOn(const GeoidModel& model, const SystemProjection& system,
                            const GeodeticPoint& point) const {
    const GeodeticPoint wgs84 = ToWgs84(system, point);
    return GeoidHeight(model.Grid(), "", wgs84.latitude, wgs84.longitude);
}

SystemPoint Transformer::ToLocal(const SystemPoint& grid) const {
    const LocalModel& local = transformation_.local;
    if (!transformation_.HasLocalModel()) {
        return grid;
    }
    PlanePoint at{checked::Finite(grid.x), checked::Finite(grid.y) - PrefixOf(target_.system())};
    if (local.plane) {
        at = ApplyFourParameters(*local.plane, at);
    }
    double h = checked::Finite(grid.h);
    if (local.geoid.present()) {
        h -= GeoidOn(local.geoid, target_, target_.ToGeodetic(grid));
    }
    if (local.height) {
        h = LocalHeight(*local.height, at, h);
    }
    return {at.north, at.east, h};
}

SystemPoint Transformer::FromLocal(const SystemPoint& point) const {
    const LocalModel& local = transformation_.local;
    if (!transformation_.HasLocalModel()) {
        return point;
    }
    const PlanePoint at{checked::Finite(point.x), checked::Finite(point.y)};
    double h = checked::Finite(point.h);
    if (local.height) {
        h = EllipsoidalHeight(*local.height, at, h);
    }
    const PlanePoint grid = local.plane ? InvertFourParameters(*local.plane, at) : at;
    const SystemPoint out{grid.north, grid.east + PrefixOf(target_.system()), h};
    if (local.geoid.present()) {
        return {out.x, out.y, h + GeoidOn(local.geoid, target_, target_.ToGeodetic(out))};
    }
    return out;
}

std::optional<std::string> Transformer::HullWarning(const std::string& name,
                                                    const SystemPoint& local) const {
    if (!transformation_.local.height) {
        return std::nullopt;
    }
    return OutsideHullWarning(*transformation_.local.height, name, {local.x, local.y});
}

SystemPoint Transformer::Convert(const SystemPoint& point) const {
    const GeoidModel& from = transformation_.source.geoid;
    const GeoidModel& to = transformation_.target.geoid;
    GeodeticPoint g = source_.ToGeodetic(point);
    if (from.present()) {
        g.height += GeoidOn(from, source_, g);
    }
    GeodeticPoint t = ConvertGeodetic(g);
    if (to.present()) {
        t.height -= GeoidOn(to, target_, t);
    }
    return ToLocal(target_.FromGeodetic(t));
}

SystemPoint Transformer::ConvertBack(const SystemPoint& point) const {
    const GeoidModel& from = transformation_.source.geoid;
    const GeoidModel& to = transformation_.target.geoid;
    GeodeticPoint t = target_.ToGeodetic(FromLocal(point));
    if (to.present()) {
        t.height += GeoidOn(to, target_, t);
    }
    GeodeticPoint g = ConvertGeodeticBack(t);
    if (from.present()) {
        g.height -= GeoidOn(from, source_, g);
    }
    return source_.FromGeodetic(g);
}

}  // namespace wayfrel
