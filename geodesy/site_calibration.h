#pragma once

#include <memory>
#include <optional>

#include "coordinate_system.h"
#include "four_parameter.h"
#include "geoid_grid.h"
#include "height_fit.h"

namespace wayfrel {

// What a site calibration adds after a system's projection (and after any
// 3/7-parameter part): a four-parameter part from the projected grid to the
// local grid, and a height fit of the anomaly over the local grid. Either may
// be absent.
struct LocalModel {
    std::optional<FourParameters> plane;
    std::optional<HeightFit> height;
    // A geoid model under the fit (remove-restore): H = h − ζ_geoid − ζ_fit,
    // ζ_geoid at the grid point's WGS-84 latitude and longitude (Transformer
    // only; SiteCalibration takes none).
    GeoidModel geoid = {};

    bool operator==(const LocalModel&) const = default;
};

struct LocalGridPoint {
    double north = 0.0;   // m
    double east = 0.0;    // m
    double height = 0.0;  // local (normal) height with a height fit, else ellipsoidal, m
};

struct GeographicPoint {
    double latitude = 0.0;   // WGS-84, decimal degrees
    double longitude = 0.0;  // WGS-84, decimal degrees east (−180 … 180)
    double height = 0.0;     // WGS-84 ellipsoidal height, m
};

// GPS (WGS-84) ⇄ a local grid through one projected system:
//   WGS-84 → the system's datum (its shift inverted, earth-centred) →
//   Gauss-Krüger on the system's ellipsoid (a + projection height, same
//   flattening; k0, false easting and northing; GeographicLib) →
//   four parameters → local north, east; and H = h − ζ(north, east), where h
//   is the ellipsoidal height on the system's datum (the GPS height itself for
//   CGCS2000 and WGS-84) and ζ is evaluated on the local grid.
// The four parameters work on the projected coordinates without a zone
// number; the zone prefix of the system is not written.
//
// Accuracy: GeographicLib's projection (nanometres within 4,000 km of the
// meridian), the exact shift and its exact inverse, the exact four-parameter
// inverse: a round trip WGS-84 → local → WGS-84 closes to below 10⁻⁶ m.
// Throws ArithmeticError for a geographic system, non-finite input or a
// failed step.
class SiteCalibration {
  public:
    SiteCalibration(const CoordinateSystem& grid, LocalModel model);
    ~SiteCalibration();
    SiteCalibration(const SiteCalibration&) = delete;
    SiteCalibration& operator=(const SiteCalibration&) = delete;

    // The projected (national grid) coordinates of a WGS-84 point, before the
    // four parameters; height the ellipsoidal height on the system's datum.
    LocalGridPoint ToGrid(const GeographicPoint& wgs84) const;
    LocalGridPoint ToLocal(const GeographicPoint& wgs84) const;
    GeographicPoint ToWgs84(const LocalGridPoint& local) const;

    const LocalModel& model() const { return model_; }

  private:
    struct Impl;
    std::unique_ptr<const Impl> impl_;
    LocalModel model_;
};

}  // namespace wayfrel
