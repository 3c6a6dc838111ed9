#pragma once

#include <optional>
#include <string>

#include "datum_table.h"
#include "shift_model.h"

namespace wayfrel {

// A Gauss-Krüger (transverse Mercator) projection as surveyors define one.
struct GaussKrugerProjection {
    double centralMeridian = 0.0;  // decimal degrees east, 0–180
    double k0 = 1.0;               // scale on the central meridian
    double falseEasting = 500000.0;  // m
    double falseNorthing = 0.0;      // m
    // The zone number written in front of the easting (zone·10⁶ m added); 0: none.
    int zonePrefix = 0;
    // Projection height (抵偿面), m: the ellipsoid is enlarged to a + h0 with
    // the same flattening.
    double projectionHeight = 0.0;
};

// A coordinate system: a datum (one of the table's, or a user ellipsoid) and
// either geographic coordinates (latitude, longitude, ellipsoidal height) or a
// Gauss-Krüger projection, with its shift to WGS-84.
struct CoordinateSystem {
    std::optional<Datum> datum;  // none: a user ellipsoid (semiMajorAxis, inverseFlattening)
    double semiMajorAxis = 0.0;      // m
    double inverseFlattening = 0.0;  // 1/f
    std::optional<GaussKrugerProjection> projection;  // none: geographic
    SevenParameters toWgs84;  // WGS-84 minus this datum's earth-centred coordinates
    std::string name;         // a saved system's name; empty for a spelled one

    bool IsGeographic() const { return !projection.has_value(); }
};

}  // namespace wayfrel
