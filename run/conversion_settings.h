#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>

#include "geodesy/coordinate_system.h"
#include "geodesy/datum_table.h"
#include "geodesy/transformation.h"
#include "geodesy/wgs84_to_plane.h"
#include "run/generate_gpx.h"
#include "run/run_defaults.h"

namespace wayfrel {

// Where the central meridian of plane output comes from: Lo, or per point the
// nearest 3° or 6° zone's meridian.
enum class MeridianChoice { kLo, kZone3, kZone6 };

// A three-parameter shift exactly as typed (metres, UTF-8): a run reads and
// checks it, naming the parameter that is no number.
struct TypedShift {
    std::string dx, dy, dz;
    bool operator==(const TypedShift&) const = default;
};

// Everything a conversion is set to, the same for the main window (a view of
// it), the commands (built from their options) and wayfrel.ini (its
// serialisation). Lo, H and the three-parameter shifts are kept as typed;
// seven parameters come from a solver as numbers.
struct ConversionSettings {
    Datum datum = Datum::kBeijing1954;
    std::string lo = std::string(kDefaultLo);       // packed angle, as typed
    std::string h = std::string(kDefaultH);         // mean height (m), as typed
    MeridianChoice meridian = MeridianChoice::kLo;  // for the way back
    bool zonePrefix = false;                        // zone number in front of Y, the way back
    // Each plane datum's own three-parameter shift, in PlaneDatums() order.
    std::array<TypedShift, 3> shifts = {};
    // A shift solved from common points and put in force (seven parameters,
    // or three given as numbers), with the datum it was solved for: used
    // while that datum is selected, in place of its typed shift (which stays
    // as it is, for "改回三参数").
    std::optional<Shift> solvedShift;
    // A saved coordinate system chosen in place of the datum option, Lo and
    // the datum's shift (its name in `system->name`): its own ellipsoid,
    // meridian, k0, false easting and northing, projection height and shift.
    // None: the built-in system the datum option and Lo make.
    std::optional<CoordinateSystem> system;
    // A transformation in force (a saved one, or one solved from common points
    // and applied: a shift between two systems, four parameters to a local
    // grid, a height fit): when set, the conversions go through its whole
    // chain (Transformer) from its source to its target in place of the datum,
    // Lo and shift above, which stay as they are for when it is taken away.
    std::optional<Transformation> transformation;

    bool operator==(const ConversionSettings&) const = default;

    // The selected datum's three-parameter shift (WGS-84: BJ-54's, unused).
    const TypedShift& typedShift() const;
    TypedShift& typedShiftOf(Datum datum);
    const TypedShift& typedShiftOf(Datum datum) const;
    // The solved shift when it is in force for the selected datum.
    const Shift* solvedShiftInForce() const {
        return solvedShift && solvedShift->datum == datum ? &*solvedShift : nullptr;
    }
};

// The plane datums that keep a shift of their own: BJ-54, XA-80, CGCS2000.
inline constexpr std::array<Datum, 3> kPlaneDatums = {Datum::kBeijing1954, Datum::kXian1980,
                                                      Datum::kCgcs2000};
// Index of `datum` in kPlaneDatums, or -1 for WGS-84.
int PlaneDatumIndex(Datum datum);

// The first start: BJ-54, Lo 111, H 2600, each datum's starting shift as text
// (-6/-110/-48 for BJ-54 and XA-80, 0/0/0 for CGCS2000), no seven parameters.
ConversionSettings DefaultConversionSettings();

// The shortest fixed text that reads back as exactly `value`.
std::string ExactText(double value);

// The Generate-GPX run's input for `listText` under `settings`: the typed
// texts, or with seven parameters in force their seven values exactly; with
// a saved system in force, that system and H (Lo and the shift unused).
GenerateGpxInput GenerateGpxInputFor(std::string listText, const ConversionSettings& settings);

// The way back's parameters from `settings` (Lo or the zones, the shift in
// force, H for points without a height) on a plane datum; or the Chinese
// message naming the parameter that is no number ("参数dx不是数字：“…”").
// With a saved system in force the way back goes through that system
// (ui/main/gpx_opening), not these parameters.
struct ReverseSettings {
    ReverseParameters parameters;
    double defaultHeight = 0.0;
};
std::variant<ReverseSettings, std::string> ReverseSettingsFor(const ConversionSettings& settings);

}  // namespace wayfrel
