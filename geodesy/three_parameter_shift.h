#pragma once

#include <string_view>

#include "ellipsoid.h"
#include "packed_text.h"

namespace wayfrel {

// One surveyed point from local plane coordinates (x northing, y easting with
// the 500 000 m false easting, metres) to WGS-84 latitude B and longitude L in
// decimal degrees, L between 0 and 360. L0 is the central meridian (packed), H
// the local height, DX/DY/DZ the three-parameter shift. B and L are written
// only when every step succeeded; on failure ArithmeticError is thrown.
void PlaneToWgs84(double x, double y, double& B, double& L, double L0, double H, double DX,
                  double DY, double DZ, std::string_view datumCode);
void PlaneToWgs84(double x, double y, double& B, double& L, double L0, double H, double DX,
                  double DY, double DZ, const Ellipsoid& local);

// The shift DX, DY, DZ (WGS-84 minus local earth-centred coordinates) from one
// point known in both systems. Outputs are written only when every step
// succeeded; on failure ArithmeticError is thrown.
void SolveShiftParameters(double x, double y, double B84, double L84, double L0, double H,
                          double H84, double& DX, double& DY, double& DZ,
                          std::string_view datumCode);

}  // namespace wayfrel
