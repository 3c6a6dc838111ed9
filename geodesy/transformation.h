#pragma once

#include <memory>
#include <optional>
#include <string>

#include "coordinate_system.h"
#include "local_model.h"
#include "shift_model.h"
#include "system_projection.h"

namespace wayfrel {

// How points go from one coordinate system to another: through WGS-84 with
// each system's own shift, or with a direct shift solved from common points
// known in both; then, on a projected target, a local model: four parameters
// from the target's grid to a local grid and a height fit over that local
// grid (a site calibration). Without a 3/7-parameter part and with a local
// model, GPS (wgs84) → a standard zone → four parameters is what most site
// calibrations are.
struct Transformation {
    std::string name;  // a saved transformation's name; empty for the chain through WGS-84
    CoordinateSystem source;
    CoordinateSystem target;
    // Source earth-centred to target earth-centred coordinates (Bursa-Wolf,
    // coordinate frame, as in shift_model.h). None: source shift to WGS-84,
    // then the target's shift inverted.
    std::optional<SevenParameters> direct;
    // After the target's projection: the four parameters (on the target's
    // grid without its zone number) and the height fit H = h − ζ(x, y) over
    // the local grid. Only for a projected target.
    LocalModel local;

    bool operator==(const Transformation&) const = default;
    bool HasLocalModel() const {
        return local.plane.has_value() || local.height.has_value() || local.geoid.present();
    }
};

// True when the two systems share one datum: the same ellipsoid and the same
// shift to WGS-84. Between them no shift enters (zone change).
bool SameDatum(const CoordinateSystem& a, const CoordinateSystem& b);

// The system the points leave in (the target's; the source's when
// `backwards`) with the shift to WGS-84 that the chain used for them: its own
// through WGS-84; with a direct shift, the other side's shift chained with
// the direct one (Chained, Reversed: exact but for the rotations' products).
// What a GIS file written on it must carry.
CoordinateSystem OutputSystemAsUsed(const Transformation& transformation, bool backwards);

// The chain of a Transformation: source coordinates → geodetic on the source
// ellipsoid → the datum step → geodetic on the target ellipsoid → target
// coordinates. The datum step carries the earth-centred point through, as
// PROJ does: the height h going in is the source datum's ellipsoidal height,
// the one coming out the target datum's (it changes by about the shift's
// component along the normal):
//  - one datum (SameDatum): no step, the geodetic point stays as it is;
//  - a direct shift: earth-centred on the source, BursaWolfForward,
//    geodetic on the target;
//  - through WGS-84: the source's shift (BursaWolfForward) to WGS-84, then
//    the target's undone (BursaWolfInverse, the exact inverse).
// A → B → A closes to rounding, whatever the heights.
//
// Accuracy: the projections' nanometres (SystemProjection) plus the shift
// formula's rounding: against PROJ's pipeline (docs/accuracy.md,
// tests/accuracy/system_transform_accuracy_test) under 10⁻⁵ mm to 400 km from
// the meridian; PROJ's reverse of a seven-parameter shift transposes the
// rotation matrix where this one inverts it, and parts from it by the rotation
// squared times the earth's radius (0.15 mm at 1″, 15 mm at 10″). Round trips
// close under a micrometre.
//
// A system with a height model (geoid=) holds normal heights: on the way in
// h = H + ζ, on the way out H = h − ζ, ζ at the point's WGS-84 latitude and
// longitude (the height carried through the datum step is then WGS-84's, as
// EGM96 and the Chinese models refer to it); accuracy: the grid's (bilinear,
// as PROJ); a point the grid does not cover throws GeoidError.
//
// With a local model the target's grid point (without its zone number) goes
// through the four parameters, and its height h (ellipsoidal on the target's
// datum) becomes H = h − ζ(local north, east); ConvertBack undoes it exactly
// (h = H + ζ, the four parameters inverted) and then the datum step undone
// exactly, so that a round trip closes under a micrometre.
class Transformer {
  public:
    // Throws ArithmeticError as SystemProjection does, and for a local model on
    // a geographic target.
    explicit Transformer(const Transformation& transformation);
    ~Transformer();

    // Throws ArithmeticError (ZonePrefixError) as SystemProjection does.
    SystemPoint Convert(const SystemPoint& point) const;
    // Target (with a local model: local grid) coordinates back to the source's.
    SystemPoint ConvertBack(const SystemPoint& point) const;
    // The same for a point already geodetic on the source ellipsoid (the datum
    // step only: no local model).
    GeodeticPoint ConvertGeodetic(const GeodeticPoint& point) const;
    GeodeticPoint ConvertGeodeticBack(const GeodeticPoint& point) const;

    // The target grid's point (zone number included, as the system writes it)
    // to the local grid and height, and back; the identity without a local
    // model. Throws ArithmeticError for non-finite values.
    SystemPoint ToLocal(const SystemPoint& grid) const;
    SystemPoint FromLocal(const SystemPoint& local) const;

    // The hull warning of the height fit for a point of the local grid named
    // `name` (height_fit.h: farther outside the common points' hull than the
    // margin); none without a height fit.
    std::optional<std::string> HullWarning(const std::string& name, const SystemPoint& local) const;

    const Transformation& transformation() const { return transformation_; }

    const SystemProjection& source() const { return source_; }
    const SystemProjection& target() const { return target_; }

    // ζ of `model` at a point geodetic on `system` (one of this chain's two),
    // taken at its WGS-84 latitude and longitude. Throws GeoidError.
    double GeoidOn(const GeoidModel& model, const SystemProjection& system,
                   const GeodeticPoint& point) const;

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
