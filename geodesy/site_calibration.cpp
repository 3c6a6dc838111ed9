/*
 * Converts WGS-84 geographic points to a projected grid and on to a local grid, and back. It uses
 * GeographicLib's geocentric and transverse Mercator classes together with the system's
 * seven-parameter shift. The constructor fixes all of these in an immutable Impl. ToGrid goes from
 * WGS-84 to earth-centred coordinates, applies the inverse shift, finds local geodetic coordinates
 * and projects them. ToLocal adds the optional four-parameter and height-fit steps. ToWgs84 runs
 * the chain backwards, undoing the height fit and the four parameters first.
 */
#include "site_calibration.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/TransverseMercator.hpp>

#include "checked_math.h"
#include "shift_model.h"

namespace wayfrel {

struct SiteCalibration::Impl {
    GeographicLib::Geocentric wgs84;
    GeographicLib::Geocentric local;
    GeographicLib::TransverseMercator projection;
    // Holds the central meridian and the false easting and northing, which are applied after the
    // GeographicLib projection.
    GaussKrugerProjection gk;
    SevenParameters shift;
};

namespace {

constexpr double kWgs84A = 6378137.0;
constexpr double kWgs84InverseF = 298.257223563;

// A system without a projection is refused here, which is why a geographic system throws from the
// constructor.
GaussKrugerProjection ProjectionOf(const CoordinateSystem& grid) {
    if (!grid.projection) {
        throw ArithmeticError("site calibration needs a projected system");
    }
    return *grid.projection;
}

}  // namespace

SiteCalibration::SiteCalibration(const CoordinateSystem& grid, LocalModel model)
    : model_(std::move(model)) {
    const GaussKrugerProjection gk = ProjectionOf(grid);
    double a = grid.semiMajorAxis;
    double rf = grid.inverseFlattening;
    // A named datum's ellipsoid overrides the a and inverse flattening stored in the system.
    if (grid.datum) {
        const DatumInfo& info = DatumInfoOf(*grid.datum);
        a = info.ellipsoid().a;
        rf = info.inverseFlattening;
    }
    try {
        // The projection is built on a + projection height with the same flattening. For a =
        // 6378137 m and 2000 m, its axis is 6380137 m.
        impl_ = std::make_unique<const Impl>(Impl{
            .wgs84 = GeographicLib::Geocentric(kWgs84A, 1.0 / kWgs84InverseF),
            .local = GeographicLib::Geocentric(a, 1.0 / rf),
            .projection =
                GeographicLib::TransverseMercator(a + gk.projectionHeight, 1.0 / rf, gk.k0),
            .gk = gk,
            .shift = grid.toWgs84,
        });
    } catch (const GeographicLib::GeographicErr& e) {
        // Rethrown so that callers catch a single error type for bad ellipsoid or scale values.
        throw ArithmeticError(e.what());
    }
}

SiteCalibration::~SiteCalibration() = default;

LocalGridPoint SiteCalibration::ToGrid(const GeographicPoint& wgs84) const {
    const Impl& k = *impl_;
    double X, Y, Z;
    k.wgs84.Forward(checked::Finite(wgs84.latitude), checked::Finite(wgs84.longitude),
                    checked::Finite(wgs84.height), X, Y, Z);
    const Coord3 local = BursaWolfInverse({X, Y, Z}, k.shift);
    double lat, lon, h;
    k.local.Reverse(local.C1, local.C2, local.C3, lat, lon, h);
    double x, y;
    // GeographicLib returns x as easting and y as northing, so the two are swapped in the returned
    // point.
    k.projection.Forward(k.gk.centralMeridian, lat, lon, x, y);
    return {checked::Finite(y + k.gk.falseNorthing), checked::Finite(x + k.gk.falseEasting),
            checked::Finite(h)};
}

LocalGridPoint SiteCalibration::ToLocal(const GeographicPoint& wgs84) const {
    LocalGridPoint p = ToGrid(wgs84);
    if (model_.plane) {
        const PlanePoint to = ApplyFourParameters(*model_.plane, {p.north, p.east});
        p.north = to.north;
        p.east = to.east;
    }
    if (model_.height) {
        // The height fit is evaluated at the local grid point after the four parameters, which is
        // why the plane step must run first.
        p.height = LocalHeight(*model_.height, {p.north, p.east}, p.height);
    }
    return p;
}

GeographicPoint SiteCalibration::ToWgs84(const LocalGridPoint& local) const {
    const Impl& k = *impl_;
    double h = checked::Finite(local.height);
    // The fit is taken at the local north and east, before the four parameters are inverted. This
    // mirrors where ToLocal evaluated it.
    if (model_.height) {
        h = EllipsoidalHeight(*model_.height, {local.north, local.east}, h);
    }
    PlanePoint grid{checked::Finite(local.north), checked::Finite(local.east)};
    if (model_.plane) {
        grid = InvertFourParameters(*model_.plane, grid);
    }
    double lat, lon;
    k.projection.Reverse(k.gk.centralMeridian, grid.east - k.gk.falseEasting,
                         grid.north - k.gk.falseNorthing, lat, lon);
    double X, Y, Z;
    k.local.Forward(lat, lon, h, X, Y, Z);
    const Coord3 w = BursaWolfForward({X, Y, Z}, k.shift);
    GeographicPoint out;
    k.wgs84.Reverse(w.C1, w.C2, w.C3, out.latitude, out.longitude, out.height);
    // Latitude, longitude and height are checked only after the reverse step, so a NaN anywhere in
    // the chain throws here.
    checked::Finite(out.latitude);
    checked::Finite(out.longitude);
    checked::Finite(out.height);
    return out;
}

}  // namespace wayfrel
