#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/gis_output.h"
#include "run/conversion_settings.h"
#include "run/way_back_run.h"

namespace wayfrel {

// The points of a way back as they were opened, for 导出, whichever branch
// brought them back (run/way_back_run): plane x, y (with the zone number when
// the run wrote one) and the local ellipsoidal height on the run's plane
// system; latitude, longitude and height on WGS-84 (no plane system); x, y
// and the height on a saved system or a transformation's target (H = h − ζ
// with a height fit); or on a transformation's local grid (`localGrid`).
struct WayBackPoints {
    QString fileName;
    std::vector<GisPoint> points;
    // The run's plane system (the built-in datum's grid), a saved system or a
    // transformation's target; none on WGS-84.
    std::optional<CoordinateSystem> system;
    bool localGrid = false;         // four parameters: no system a GIS file knows
    std::size_t meridianCount = 1;  // more than one: no one plane system
};

// The list box's new text and the output box's report; or, when the file or a
// parameter cannot be used, `error` (and the window changes nothing).
struct GpxOpening {
    QString listText;
    QString report;
    QString error;
    bool cancelled = false;  // the reading was cancelled: nothing to show
    std::shared_ptr<const WayBackPoints> wayBack;
};

// Reads the GPX document `bytes` (named `fileName` in the report) and turns
// its points into the list the main window reads: on a plane datum
// "name,X,Y" (three decimals, through the reverse run under `settings`: the
// shift in force, seven parameters included; heights from ele or else H), on
// WGS-84 "name,B,L" in decimal degrees as the file gives
// them. Route points that repeat a waypoint (the route Wayfrel writes through
// its waypoints) are left out. The report says how many points of which kind
// were read and which central meridians were used.
GpxOpening OpenGpxForList(const QByteArray& bytes, const QString& fileName,
                          const ConversionSettings& settings);

// Points read whole from another file (a WGS-84 sheet, a GIS layer: already
// on WGS-84) into the list as OpenGpxForList turns a GPX file's points:
// "name,X,Y" through the reverse run, or "name,B,L" on WGS-84.
GpxOpening OpenWgsPointsForList(const std::vector<WgsPoint>& points, const QString& fileName,
                                const ConversionSettings& settings);

// Told now and then while a file is read: `done` of `total` bytes; false
// cancels the reading.
using GpxOpeningProgress = std::function<bool(qint64 done, qint64 total)>;

// OpenGpxForList for the open file `file`, read and converted piece by piece
// (pieces of 256 KiB: a few milliseconds each), `progress` told after each,
// on every branch (built-in systems, WGS-84, a saved system, a transformation
// in force). When it answers false the reading stops at once and the result
// is only `cancelled`.
GpxOpening OpenGpxFileForList(QIODevice& file, const QString& fileName,
                              const ConversionSettings& settings,
                              const GpxOpeningProgress& progress);

// A central meridian in decimal degrees as the report writes it: 111°,
// 111°30′, 111°30′15.5″.
QString MeridianText(double degrees);

}  // namespace wayfrel
