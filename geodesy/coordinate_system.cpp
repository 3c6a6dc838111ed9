/*
 * Reads a system's ellipsoid, and the standard geographic system of a datum, from DatumInfoOf when
 * a datum is set; without a datum, EllipsoidOf uses the user's semiMajorAxis and
 * inverseFlattening.
 */
#include "coordinate_system.h"

namespace wayfrel {

SystemEllipsoid EllipsoidOf(const CoordinateSystem& system) {
    if (system.datum) {
        const DatumInfo& info = DatumInfoOf(*system.datum);
        return {info.ellipsoid().a, info.inverseFlattening};
    }
    return {system.semiMajorAxis, system.inverseFlattening};
}

CoordinateSystem StandardSystem(Datum datum) {
    CoordinateSystem system;
    system.datum = datum;
    const DatumInfo& info = DatumInfoOf(datum);
    system.semiMajorAxis = info.ellipsoid().a;
    system.inverseFlattening = info.inverseFlattening;
    // The standard system takes the table's default shift to WGS-84.
    system.toWgs84 = info.defaultShift;
    return system;
}

}  // namespace wayfrel
