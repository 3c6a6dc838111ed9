#pragma once

#include "coord3.h"
#include "ellipsoid.h"

namespace wayfrel {

// PlaneToWgs84 for a series of points that share the central meridian L0
// (packed), the local height H (m), the shift DX, DY, DZ (m) and the local
// ellipsoid. The steps are those of GaussInverse, GeodeticToCartesian and
// CartesianToGeodetic, fused: the packed round trips between the steps are
// computed without divisions and without leaving registers, sin and cos come
// in pairs, the roots are square roots and divisions by constants are
// multiplications. The height of the last step, which is dropped, is not
// computed.
//
// Accuracy: that of PlaneToWgs84 (the prescribed series and single-step
// latitude; about 1 mm within 200 km of the central meridian). The packed
// angles agree with the step-by-step routines to a few units in the last
// place (below 1e-8 m on the ground), and the decimal degrees, read from the
// 15-digit text truncated to 1e-5″, give the same six-decimal texts; this is
// checked against a frozen copy of the step-by-step routines on more than a
// million points of every zone of China. Points far outside any zone (about
// 100 km or less from the polar axis, within 1 m of the equatorial or the
// Greenwich plane, huge heights or shifts) take the step-by-step routines
// themselves, so they convert or fail exactly as those do.
class PlaneToWgs84Converter {
  public:
    // Never throws: a central meridian that cannot be converted makes every
    // conversion throw instead.
    PlaneToWgs84Converter(double L0, double H, double DX, double DY, double DZ,
                          const Ellipsoid& local);

    // x northing, y easting with the 500 000 m false easting (m) to WGS-84
    // latitude B and longitude L (0 to 360) in decimal degrees, as
    // PlaneToWgs84 gives them. B and L are written only on success; throws
    // ArithmeticError.
    void Convert(double x, double y, double& B, double& L) const;

    // The WGS-84 latitude (C1) and longitude (C2) as packed angles, before
    // their decimal text is read; C3 is 0. Throws ArithmeticError.
    Coord3 ConvertPacked(double x, double y) const;

    bool SameRun(double L0, double H, double DX, double DY, double DZ,
                 const Ellipsoid& local) const;

  private:
    // The ellipsoid quantities of the fused steps, each computed as the
    // step-by-step routines compute it where they use it.
    struct Constants {
        double a, e, e2, ePrime2, oneMinusStoredE2;
        double inverseARectifying;
        double inverseNfTimesRootW;  // 1/(c·√(1 − e²)), c = a²/b
        double NfOverMfTimesW;       // c·√(1 − e²)/(a(1 − e²))
        double sin2, sin4, sin6;
        // WGS-84
        double parametricDivisor, bePrime2, aStoredE2;
    };

    Coord3 StepByStep(double x, double y) const;

    const Ellipsoid* local_;
    Constants k_;
    double L0_, H_, DX_, DY_, DZ_;
    bool L0Valid_ = false;
    double L0Radians_ = 0.0;
    double L0Sin_ = 0.0;
    double L0Cos_ = 1.0;
};

}  // namespace wayfrel
