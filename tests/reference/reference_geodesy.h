#pragma once

#include <string_view>

#include "geodesy/coord3.h"

// The conversion exactly as it was computed before the fused pipeline: every
// routine step by step, pow for the roots, one sin/cos/tan call per value and
// the packed-angle round trips between the steps. Kept only to check that the
// faster production code writes the same texts. Same units and accuracy as the
// production routines of the same names.
namespace wayfrel::reference {

struct Ellipsoid {
    double a;
    double b;
    double storedE2;
    double e;
    double ePrime;
    double n;
    double parametricDivisor;
    double rectifyingDivisor;
    double sin2Coefficient;
    double sin4Coefficient;
    double sin6Coefficient;
};

// The derived quantities from the production table's a, b and stored e², so
// that a datum added there is known here too.
const Ellipsoid& EllipsoidFor(std::string_view datumCode);

double DmsToRad(double packed);
double RadToDms(double radians);
double PackedTextToDecimalDegrees(double packed);

Coord3 GaussInverse(double x, double y, double L0, const Ellipsoid& ellipsoid);
Coord3 GeodeticToCartesian(double B, double L, double H, const Ellipsoid& ellipsoid);
Coord3 CartesianToGeodetic(double X, double Y, double Z, const Ellipsoid& ellipsoid);

void PlaneToWgs84(double x, double y, double& B, double& L, double L0, double H, double DX,
                  double DY, double DZ, std::string_view datumCode);
void SolveShiftParameters(double x, double y, double B84, double L84, double L0, double H,
                          double H84, double& DX, double& DY, double& DZ,
                          std::string_view datumCode);

}  // namespace wayfrel::reference
