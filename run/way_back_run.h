#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/gis_data.h"
#include "geodesy/coordinate_system.h"
#include "geodesy/shift_model.h"
#include "geodesy/transformation.h"
#include "run/conversion_settings.h"
#include "run/plane_run.h"

namespace wayfrel {

// The way back of 打开GPX文件… (and of a WGS-84 sheet or GIS layer opened
// there): WGS-84 points, one at a time as they are read, into the point list
// the main window reads, under the window's ConversionSettings, whichever
// branch is in force:
//   - WGS-84 selected: "name,B,L" as given (degrees, shortest exact text);
//   - the built-in systems: "name,X,Y" through the reverse run (plane_run.h:
//     Lo or the zones, the shift in force, three or seven parameters);
//   - a saved coordinate system: its own form, "name,X,Y" (mm) or "name,B,L";
//   - a transformation in force: "name,x,y" on its (local) grid through the
//     whole chain (shift, four parameters, H = h − ζ), with the hull warnings.
// Every branch leaves the same result behind: the text, and each point with
// its height on the system it came back on, for 导出换算回的平面坐标….
// Accuracy: that of the branch's conversion (plane_run.h, Transformer), the
// list printed to 1 mm or the degrees as given.

// The system the points came back on.
enum class WayBackSystemKind {
    kWgs84,         // latitude, longitude, ellipsoidal height on WGS-84
    kBuiltInPlane,  // the datum's Gauss-Krüger grid on `meridians`
    kSystem,        // `system`: a saved system, or a transformation's target grid
    kLocalGrid,     // a transformation's local grid (four parameters): no known system
};

struct WayBackResult {
    std::string listText;          // CR LF lines
    std::vector<GisPoint> points;  // x, y and h as the list's system gives them
    WayBackSystemKind kind = WayBackSystemKind::kWgs84;
    // kBuiltInPlane: the datum, the meridians used (decimal degrees, in order
    // of first use), the zone number before Y of the first point (0: none),
    // the shift in force.
    Datum datum = Datum::kWgs84;
    std::vector<double> meridians;
    int zonePrefix = 0;
    int zoneWidth = 0;  // 3 or 6 when the meridian came from a zone family
    SevenParameters shift;
    // kSystem, kLocalGrid: the system, or the transformation's target.
    std::optional<CoordinateSystem> system;
    std::vector<std::string> warnings;  // the height fit's hull, naming the point
};

class WayBackRun {
  public:
    // The run for `settings`; or the Chinese message naming the parameter
    // that is no number ("参数dx不是数字：“…”", "参数H不是数字：“…”").
    // Throws PlaneRunError when the meridian or the system cannot be used.
    static std::variant<std::unique_ptr<WayBackRun>, std::string> Start(
        const ConversionSettings& settings);
    ~WayBackRun();
    WayBackRun(const WayBackRun&) = delete;
    WayBackRun& operator=(const WayBackRun&) = delete;

    // One point (its height, else H). Throws PlaneRunError naming it when it
    // cannot be converted; nothing is added then.
    void Add(std::string_view name, double latitude, double longitude,
             std::optional<double> height);
    std::size_t pointCount() const { return count_; }
    // The result; the run is spent.
    WayBackResult Finish() &&;

  private:
    struct Chain;
    explicit WayBackRun(const ConversionSettings& settings);

    ConversionSettings settings_;
    double height_ = 0.0;
    std::unique_ptr<PlaneRunWriter> writer_;  // the built-in systems
    std::unique_ptr<Chain> chain_;            // a saved system or a transformation
    ReverseParameters parameters_;
    WayBackResult result_;
    std::size_t count_ = 0;
};

}  // namespace wayfrel
