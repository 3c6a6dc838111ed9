#pragma once

#include <string>
#include <vector>

struct PJconsts;
struct pj_ctx;

namespace wayfrel::reference {

// PROJ's equivalent of the plane-to-WGS-84 conversion: inverse transverse
// Mercator (scale 1, false easting 500 000 m) on the local ellipsoid, to
// earth-centred coordinates, three-parameter shift, back to geodetic on
// WGS-84. Ellipsoids are given by the same a and b as ours.
class ProjPlaneToWgs84 {
  public:
    ProjPlaneToWgs84(double centralMeridianDegrees, double a, double b, double dx, double dy,
                     double dz);
    ~ProjPlaneToWgs84();
    ProjPlaneToWgs84(const ProjPlaneToWgs84&) = delete;
    ProjPlaneToWgs84& operator=(const ProjPlaneToWgs84&) = delete;

    // One point: northing x, easting y (m), height h (m) to latitude and
    // longitude in degrees.
    void Convert(double x, double y, double h, double& latitude, double& longitude) const;

    // Many points at once through proj_trans_generic: `northing`, `easting` and
    // `height` in, latitude and longitude in radians written into `easting`
    // (longitude) and `northing` (latitude) in place.
    void ConvertInPlace(std::vector<double>& easting, std::vector<double>& northing,
                        std::vector<double>& height) const;

    static std::string Pipeline(double centralMeridianDegrees, double a, double b, double dx,
                                double dy, double dz);

  private:
    pj_ctx* context_;
    PJconsts* pipeline_;
};

}  // namespace wayfrel::reference
