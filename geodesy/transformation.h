#pragma once

#include <memory>
#include <optional>
#include <string>

#include "coordinate_system.h"
#include "shift_model.h"
#include "system_projection.h"

namespace wayfrel {

// How points go from one coordinate system to another: through WGS-84 with
// each system's own shift, or with a direct shift solved from common points
// known in both. Later parts (a plane fit, a height model) join as further
// optional members.
struct Transformation {
    std::string name;  // a saved transformation's name; empty for the chain through WGS-84
    CoordinateSystem source;
    CoordinateSystem target;
    // Source earth-centred to target earth-centred coordinates (Bursa-Wolf,
    // coordinate frame, as in shift_model.h). None: source shift to WGS-84,
    // then the target's shift inverted.
    std::optional<SevenParameters> direct;
};

// True when the two systems share one datum: the same ellipsoid and the same
// shift to WGS-84. Between them no shift enters (zone change).
bool SameDatum(const CoordinateSystem& a, const CoordinateSystem& b);

// The chain of a Transformation: source coordinates → geodetic on the source
// ellipsoid → the datum step → geodetic on the target ellipsoid → target
// coordinates. The height leaves as it came (no height model), and in the
// datum step it is each side's ellipsoidal height:
//  - one datum (SameDatum): no step, the geodetic point stays as it is;
//  - a direct shift: earth-centred on the source, BursaWolfForward, geodetic
//    on the target (the height only enters on the source side);
//  - through WGS-84: the source's latitude and longitude at height h go to
//    WGS-84 with its shift (BursaWolfForward); the target's latitude and
//    longitude are the ones that, at the same height h on the target datum,
//    go to that WGS-84 point with the target's shift (solved by iteration to
//    10⁻¹⁴°). So A → B → A closes exactly whatever the heights, where
//    carrying the earth-centred height through would miss by the height change
//    times the tilt between the two datums' normals (some 1–2 mm for 100 m and
//    a 110 m shift).
//
// Accuracy: the projections' nanometres (SystemProjection) plus the shift
// formula's rounding: against PROJ (docs/accuracy.md) under 10⁻⁵ mm to 400 km
// from the meridian; round trips close under a micrometre.
class Transformer {
  public:
    // Throws ArithmeticError as SystemProjection does.
    explicit Transformer(const Transformation& transformation);
    ~Transformer();

    // Throws ArithmeticError (ZonePrefixError) as SystemProjection does.
    SystemPoint Convert(const SystemPoint& point) const;
    // The same for a point already geodetic on the source ellipsoid.
    GeodeticPoint ConvertGeodetic(const GeodeticPoint& point) const;

    const SystemProjection& source() const { return source_; }
    const SystemProjection& target() const { return target_; }

  private:
    GeodeticPoint ToWgs84(const SystemProjection& system, const GeodeticPoint& point) const;
    GeodeticPoint FromWgs84(const SystemProjection& system, const GeodeticPoint& point) const;

    Transformation transformation_;
    SystemProjection source_;
    SystemProjection target_;
    SystemProjection wgs84_;
    bool sameDatum_;
};

}  // namespace wayfrel
