#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/gis_data.h"
#include "formats/plane_formats.h"
#include "geodesy/coordinate_system.h"
#include "geodesy/transformation.h"
#include "geodesy/wgs84_to_plane.h"
#include "run/conversion_settings.h"
#include "run/row_text.h"

namespace wayfrel {

// The way back of `wayfrel to-plane` and of 打开GPX文件… (and of a WGS-84
// sheet or GIS layer read by either): WGS-84 points, one at a time as they are
// read, to the plane, whichever branch the settings put in force:
//   - WGS-84 selected (the window): "name,B,L" as given (shortest exact text);
//   - the built-in systems: rows through the fused Wgs84ToPlaneConverter (Lo
//     or the zones, the shift in force, three or seven parameters);
//   - a saved coordinate system: its own form, rows "name,X,Y" (mm) or
//     "name,B,L" for a geographic one;
//   - a transformation in force (to-plane: --via, or --system with a system
//     spelling): rows on its (local) grid through the whole chain (shift, four
//     parameters, H = h − ζ), with the hull warnings.
// Every branch leaves the same result behind: the text, and when asked each
// point with its height on the system it came back on (for the GIS writers
// and 导出换算回的平面坐标…). Memory: the text (or one piece of it, spilt to a
// temporary file) and the kept points; nothing else per point.
// Accuracy: the built-in rows those of Wgs84ToPlane (well under a micrometre
// beyond the shift model), printed to 1 mm; kept points through Wgs84ToPlane
// itself, to the last bit; the other branches the Transformer's (a round trip
// closes under a micrometre), printed to 1 mm or the degrees as given.

// One WGS-84 point on its way back: decimal degrees, the ellipsoidal height
// (m) when the source gives one.
struct WgsPoint {
    std::string name;  // UTF-8
    double latitude = 0.0;
    double longitude = 0.0;
    std::optional<double> height;
};

// A point that cannot be converted, or a system that cannot be used (index
// 0): the 0-based index and a Chinese message naming it.
class WayBackError : public std::runtime_error {
  public:
    WayBackError(std::size_t index, const std::string& message)
        : std::runtime_error(message), index_(index) {}
    std::size_t index() const { return index_; }

  private:
    std::size_t index_;
};

// The system the points came back on.
enum class WayBackSystemKind {
    kWgs84,         // latitude, longitude, ellipsoidal height on WGS-84
    kBuiltInPlane,  // the datum's Gauss-Krüger grid on `meridians`
    kSystem,        // `system`: a saved system, or a transformation's target grid
    kLocalGrid,     // a transformation's local grid (four parameters): no known system
};

struct WayBackOptions {
    // How the plane rows are written (WGS-84 and geographic rows are "name,B,L").
    PlaneFormat format = PlaneFormat::kList;
    // Keep every point (WayBackResult::points).
    bool keepPoints = true;
    // Write the rows (off when only the kept points are wanted).
    bool writeRows = true;
    // Full pieces of the text go to a temporary file (RowText).
    bool spillText = false;
};

struct WayBackResult {
    RowText text;  // CR LF lines
    // When kept: x, y and h as the rows' system gives them, line = 1-based index.
    std::vector<GisPoint> points;
    std::size_t pointCount = 0;
    WayBackSystemKind kind = WayBackSystemKind::kWgs84;
    // kBuiltInPlane: the central meridians used (decimal degrees, in order of
    // first use).
    std::vector<double> meridians;
    // The system a file of the points carries: kBuiltInPlane the datum's grid
    // on the first meridian with the first point's zone number and the shift
    // in force (none before a point); kSystem the saved system, or the
    // transformation's target with the shift the chain used; kLocalGrid the
    // target, whose grid the local grid is not.
    std::optional<CoordinateSystem> system;
    std::vector<std::string> warnings;  // the height fit's hull, naming the point
};

class WayBackRun {
  public:
    // The run for `settings`; or the Chinese message naming the parameter
    // that is no number ("参数dx不是数字：“…”", "参数H不是数字：“…”").
    // Throws WayBackError when the meridian or the system cannot be used.
    static std::variant<std::unique_ptr<WayBackRun>, std::string> Start(
        const ConversionSettings& settings, const WayBackOptions& options = {});
    // The built-in branch alone: `datum`'s grid under `parameters`, points
    // without a height at `defaultHeight`. Throws WayBackError when the
    // meridian cannot be used.
    static std::unique_ptr<WayBackRun> OnDatum(Datum datum, const ReverseParameters& parameters,
                                               double defaultHeight,
                                               const WayBackOptions& options = {});
    ~WayBackRun();
    WayBackRun(const WayBackRun&) = delete;
    WayBackRun& operator=(const WayBackRun&) = delete;

    // One point (its height, else the default). Throws WayBackError naming it
    // when it cannot be converted; nothing is added then.
    void Add(std::string_view name, double latitude, double longitude,
             std::optional<double> height);
    std::size_t pointCount() const { return result_.pointCount; }
    // The central meridians so far (the built-in systems).
    const std::vector<double>& meridians() const { return result_.meridians; }
    // The text so far.
    const RowText& text() const { return result_.text; }
    // The result; the run is spent.
    WayBackResult Finish() &&;

  private:
    struct Plane;
    struct Chain;
    explicit WayBackRun(const WayBackOptions& options);
    void AddBuiltIn(std::string_view name, double latitude, double longitude, double height);
    void AddThroughChain(std::string_view name, double latitude, double longitude, double height);

    WayBackOptions options_;
    double height_ = 0.0;
    std::unique_ptr<Plane> plane_;  // the built-in systems
    std::unique_ptr<Chain> chain_;  // a saved system or a transformation
    WayBackResult result_;
};

}  // namespace wayfrel
