/*
 * Converts local plane points to WGS-84 with a three-parameter shift, and solves that shift from
 * one point known in both systems. The datum-code overload looks up the ellipsoid and forwards to
 * the ellipsoid overload. That overload reuses a converter kept per thread across calls.
 * SolveShiftParameters takes the plane point back to geodetic on the local datum, puts both points
 * into earth-centred form and subtracts them.
 */
#include "three_parameter_shift.h"

#include <cmath>
#include <optional>

#include "cartesian.h"
#include "checked_math.h"
#include "gauss_inverse.h"
#include "plane_to_wgs84.h"

namespace wayfrel {
void PlaneToWgs84(double x, double y, double& B, double& L, double L0, double H, double DX,
                  double DY, double DZ, std::string_view datumCode) {
    PlaneToWgs84(x, y, B, L, L0, H, DX, DY, DZ, EllipsoidFor(datumCode));
}

void PlaneToWgs84(double x, double y, double& B, double& L, double L0, double H, double DX,
                  double DY, double DZ, const Ellipsoid& local) {
    // Callers convert runs of points with the same parameters: keep the last
    // run's constants.
    thread_local std::optional<PlaneToWgs84Converter> last;
    // The cache is thread_local, so threads never share one converter. It is rebuilt with emplace
    // only when SameRun rejects the new parameters; otherwise the previous run's constants are
    // reused.
    if (!last || !last->SameRun(L0, H, DX, DY, DZ, local)) {
        last.emplace(L0, H, DX, DY, DZ, local);
    }
    last->Convert(x, y, B, L);
}

void SolveShiftParameters(double x, double y, double B84, double L84, double L0, double H,
                          double H84, double& DX, double& DY, double& DZ,
                          std::string_view datumCode) {
    const Coord3 plane = GaussInverse(x, y, L0, datumCode);
    const Coord3 local = GeodeticToCartesian(plane.C1, plane.C2, H, datumCode);
    const Coord3 wgs84 = GeodeticToCartesian(B84, L84, H84, "84");
    // All three differences are checked before any output is assigned, so a non-finite result
    // leaves DX, DY and DZ as they were.
    const double dx = checked::Finite(wgs84.C1 - local.C1);
    const double dy = checked::Finite(wgs84.C2 - local.C2);
    const double dz = checked::Finite(wgs84.C3 - local.C3);
    DX = dx;
    DY = dy;
    DZ = dz;
}

}  // namespace wayfrel
