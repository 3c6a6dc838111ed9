/*
 * Carries points between two coordinate systems: the source's form to geodetic, a datum step, then
 * the target's form, then optionally a local plane and height model. Transformer builds
 * projections for source, target and WGS-84 once. At construction it also decides whether the
 * datum step is skipped. Convert and ConvertBack run the same stages in mirrored order, adding and
 * removing geoid heights at matching points. GeoidOn samples a grid at the point's WGS-84
 * position, reached through that system's own shift.
 */
#include "transformation.h"

#include <cmath>

#include "checked_math.h"

namespace wayfrel {

namespace {

bool SameShift(const SevenParameters& a, const SevenParameters& b) {
    // Exact equality of all seven numbers: any difference, even in the last bit, counts as another
    // datum and brings a shift in.
    return a.dx == b.dx && a.dy == b.dy && a.dz == b.dz && a.rx == b.rx && a.ry == b.ry &&
           a.rz == b.rz && a.ppm == b.ppm;
}

}  // namespace

bool SameDatum(const CoordinateSystem& a, const CoordinateSystem& b) {
    // The ellipsoids compare by semi-major axis and inverse flattening, exactly.
    const SystemEllipsoid ea = EllipsoidOf(a), eb = EllipsoidOf(b);
    return ea.a == eb.a && ea.inverseFlattening == eb.inverseFlattening &&
           SameShift(a.toWgs84, b.toWgs84);
}

CoordinateSystem OutputSystemAsUsed(const Transformation& t, bool backwards) {
    CoordinateSystem out = backwards ? t.source : t.target;
    if (t.direct) {
        // The output side's shift becomes a chain. Forwards, a target point goes back to the
        // source through the reversed direct shift, then through the source's own shift.
        // Backwards, a source point goes through the direct shift, then the target's own shift.
        out.toWgs84 = backwards ? Chained(*t.direct, t.target.toWgs84)
                                : Chained(Reversed(*t.direct), t.source.toWgs84);
    }
    return out;
}

// sameDatum_ is false whenever a direct shift is given, even between systems of one datum, so the
// direct shift is then always applied.
Transformer::Transformer(const Transformation& transformation)
    : transformation_(transformation),
      source_(transformation.source),
      target_(transformation.target),
      wgs84_(StandardSystem(Datum::kWgs84)),
      sameDatum_(!transformation.direct &&
                 SameDatum(transformation.source, transformation.target)) {
    // Rejected here, so ToLocal never meets a local model on a geographic target.
    if (transformation.HasLocalModel() && transformation.target.IsGeographic()) {
        throw ArithmeticError("a local model needs a projected target system");
    }
}

Transformer::~Transformer() = default;

// The earth-centred point goes through each shift whole (as PROJ carries it):
// the height that comes out is the other datum's ellipsoidal height.
GeodeticPoint Transformer::ToWgs84(const SystemProjection& system,
                                   const GeodeticPoint& point) const {
    return wgs84_.FromEarthCentred(
        BursaWolfForward(system.ToEarthCentred(point), system.system().toWgs84));
}

GeodeticPoint Transformer::FromWgs84(const SystemProjection& system,
                                     const GeodeticPoint& point) const {
    return system.FromEarthCentred(
        BursaWolfInverse(wgs84_.ToEarthCentred(point), system.system().toWgs84));
}

GeodeticPoint Transformer::ConvertGeodetic(const GeodeticPoint& point) const {
    if (sameDatum_) {
        return point;
    }
    if (transformation_.direct) {
        return target_.FromEarthCentred(
            BursaWolfForward(source_.ToEarthCentred(point), *transformation_.direct));
    }
    return FromWgs84(target_, ToWgs84(source_, point));
}

GeodeticPoint Transformer::ConvertGeodeticBack(const GeodeticPoint& point) const {
    if (sameDatum_) {
        return point;
    }
    if (transformation_.direct) {
        return source_.FromEarthCentred(
            BursaWolfInverse(target_.ToEarthCentred(point), *transformation_.direct));
    }
    // Mirrors ConvertGeodetic: the target's shift forward to WGS-84, then the source's shift
    // undone.
    return FromWgs84(source_, ToWgs84(target_, point));
}

namespace {

// The zone number's part of an easting, m (0 for a system without one).
double PrefixOf(const CoordinateSystem& system) {
    // A zonePrefix of 38 gives 38 000 000 m.
    return system.projection ? system.projection->zonePrefix * 1e6 : 0.0;
}

}  // namespace

double Transformer::GeoidOn(const GeoidModel& model, const SystemProjection& system,
                            const GeodeticPoint& point) const {
    // The grid is indexed by WGS-84 latitude and longitude, whichever system the point is on. So
    // the point first goes through its own system's shift.
    const GeodeticPoint wgs84 = ToWgs84(system, point);
    return GeoidHeight(model.Grid(), "", wgs84.latitude, wgs84.longitude);
}

SystemPoint Transformer::ToLocal(const SystemPoint& grid) const {
    const LocalModel& local = transformation_.local;
    if (!transformation_.HasLocalModel()) {
        return grid;
    }
    // The zone number comes off before the four parameters: with zonePrefix 38, y = 38 437 330
    // becomes 437 330.
    PlanePoint at{checked::Finite(grid.x), checked::Finite(grid.y) - PrefixOf(target_.system())};
    if (local.plane) {
        at = ApplyFourParameters(*local.plane, at);
    }
    double h = checked::Finite(grid.h);
    if (local.geoid.present()) {
        // Geodetic position taken from the full grid point, zone number included, since the target
        // projection expects the easting as the system writes it.
        h -= GeoidOn(local.geoid, target_, target_.ToGeodetic(grid));
    }
    if (local.height) {
        // The height fit is evaluated at the local north and east, after the four parameters.
        h = LocalHeight(*local.height, at, h);
    }
    return {at.north, at.east, h};
}

SystemPoint Transformer::FromLocal(const SystemPoint& point) const {
    const LocalModel& local = transformation_.local;
    if (!transformation_.HasLocalModel()) {
        return point;
    }
    // The input is on the local grid, without a zone number. The number is added back only after
    // the four parameters are inverted.
    const PlanePoint at{checked::Finite(point.x), checked::Finite(point.y)};
    double h = checked::Finite(point.h);
    if (local.height) {
        // The reverse order of ToLocal: the height fit is undone first, and the geoid is added
        // last, sampled at the recovered grid point.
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
    // Normal heights on the source become ellipsoidal before the datum step; on the target,
    // ellipsoidal heights become normal after it. Each ζ is sampled on the side the point is on at
    // that moment.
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
    // FromLocal runs first, because the local model is the outermost stage on the target side.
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
