/*
 * Applies, inverts and combines seven-parameter earth-centred shifts, and uses them to convert
 * plane coordinates to WGS-84. BursaWolfForward and BursaWolfInverse pass their inputs and results
 * through Finite. Chained and Reversed build new parameter sets by pushing a translation through
 * those two functions. The PlaneToWgs84 overloads turn a datum code into its ellipsoid, then
 * either hand pure translations to the three-parameter conversion or run GaussInverse,
 * GeodeticToCartesian, the forward shift and CartesianToGeodetic in that order.
 */
#include "shift_model.h"

#include "cartesian.h"
#include "checked_math.h"
#include "gauss_inverse.h"
#include "three_parameter_shift.h"

namespace wayfrel {

using checked::Finite;

Coord3 BursaWolfForward(const Coord3& local, const SevenParameters& p) {
    const double rx = Finite(p.rx * kRadiansPerArcSecond);
    const double ry = Finite(p.ry * kRadiansPerArcSecond);
    const double rz = Finite(p.rz * kRadiansPerArcSecond);
    // Scale factor from parts per million: ppm 6.7 gives m = 1.0000067.
    const double m = Finite(1.0 + p.ppm * 1e-6);
    const double X = Finite(local.C1), Y = Finite(local.C2), Z = Finite(local.C3);
    // Rows of the small-angle coordinate-frame matrix. The inner parentheses fix the order of the
    // additions, so the rounding is the same on every call.
    return Coord3{Finite(p.dx + m * ((X + rz * Y) - ry * Z)),
                  Finite(p.dy + m * ((-rz * X + Y) + rx * Z)),
                  Finite(p.dz + m * ((ry * X - rx * Y) + Z))};
}

Coord3 BursaWolfInverse(const Coord3& wgs84, const SevenParameters& p) {
    const double rx = Finite(p.rx * kRadiansPerArcSecond);
    const double ry = Finite(p.ry * kRadiansPerArcSecond);
    const double rz = Finite(p.rz * kRadiansPerArcSecond);
    const double m = Finite(1.0 + p.ppm * 1e-6);
    // Solve R·v = u for the small-angle matrix R by its adjugate; det R = 1 + rx² + ry² + rz².
    const double u1 = Finite(wgs84.C1 - p.dx), u2 = Finite(wgs84.C2 - p.dy),
                 u3 = Finite(wgs84.C3 - p.dz);
    // Putting m into the determinant lets one division undo both the scale and the rotation. With
    // ppm = −1e6, m and det are 0 and the call throws ArithmeticError, as the tests expect.
    const double det = m * (1.0 + (rx * rx + ry * ry + rz * rz));
    // Each v is a row of the adjugate of the rotation matrix times u, so v / det solves the system
    // exactly instead of using the transposed matrix.
    const double v1 = (1.0 + rx * rx) * u1 + (rx * ry - rz) * u2 + (rx * rz + ry) * u3;
    const double v2 = (rx * ry + rz) * u1 + (1.0 + ry * ry) * u2 + (ry * rz - rx) * u3;
    const double v3 = (rx * rz - ry) * u1 + (ry * rz + rx) * u2 + (1.0 + rz * rz) * u3;
    return Coord3{Finite(checked::Div(v1, det)), Finite(checked::Div(v2, det)),
                  Finite(checked::Div(v3, det))};
}

// The combined translation is the first translation carried through the second shift. The scales
// multiply, and the rotations add with their product dropped. For ppm 6.7 then 4.0, m =
// 1.0000107000268, so ppm ≈ 10.7000268.
SevenParameters Chained(const SevenParameters& first, const SevenParameters& then) {
    const Coord3 t = BursaWolfForward({first.dx, first.dy, first.dz}, then);
    const double m = (1.0 + first.ppm * 1e-6) * (1.0 + then.ppm * 1e-6);
    return {t.C1,           t.C2, t.C3, first.rx + then.rx, first.ry + then.ry, first.rz + then.rz,
            (m - 1.0) * 1e6};
}

// The translation comes from sending the origin back through the inverse, and the scale is 1/m −
// 1. For ppm 1 this gives about −0.999999 ppm.
SevenParameters Reversed(const SevenParameters& p) {
    const Coord3 t = BursaWolfInverse({0.0, 0.0, 0.0}, p);
    return {t.C1, t.C2, t.C3, -p.rx, -p.ry, -p.rz, (1.0 / (1.0 + p.ppm * 1e-6) - 1.0) * 1e6};
}

void PlaneToWgs84(double x, double y, double& B, double& L, double L0, double H,
                  const SevenParameters& parameters, std::string_view datumCode) {
    PlaneToWgs84(x, y, B, L, L0, H, parameters, EllipsoidFor(datumCode));
}

void PlaneToWgs84(double x, double y, double& B, double& L, double L0, double H,
                  const SevenParameters& parameters, const Ellipsoid& local) {
    // Pure translations take the three-parameter routine itself, which makes the results equal bit
    // for bit.
    if (parameters.IsThreeParameter()) {
        // The three-parameter path itself, so that its bytes are kept whatever
        // it is tuned to.
        PlaneToWgs84(x, y, B, L, L0, H, parameters.dx, parameters.dy, parameters.dz, local);
        return;
    }
    const Coord3 plane = GaussInverse(x, y, L0, local);
    const Coord3 localXyz = GeodeticToCartesian(plane.C1, plane.C2, H, local);
    const Coord3 shifted = BursaWolfForward(localXyz, parameters);
    const Coord3 wgs84 =
        CartesianToGeodetic(shifted.C1, shifted.C2, shifted.C3, EllipsoidFor("84"));
    // Both texts are read before B and L are written, so a throw from either conversion leaves the
    // outputs untouched.
    const double latitude = PackedTextToDecimalDegrees(wgs84.C1);
    const double longitude = PackedTextToDecimalDegrees(wgs84.C2);
    B = latitude;
    L = longitude;
}

}  // namespace wayfrel
