#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <string>

#include "io/settings_store.h"

namespace wayfrel {

// What 打开GPX文件… converts with: the main window's choices as they stand.
struct GpxOpeningChoice {
    std::string datum = "54";  // "54", "80", "2000"; "84": the latitude/longitude list
    MeridianChoice meridian = MeridianChoice::LoBox;
    bool zonePrefix = false;
    QString lo, dx, dy, dz, h;  // the boxes' texts; h is the height of points without ele
};

// The list box's new text and the output box's report; or, when the file or a
// parameter cannot be used, `error` (and the window changes nothing).
struct GpxOpening {
    QString listText;
    QString report;
    QString error;
    bool cancelled = false;  // the reading was cancelled: nothing to show
};

// Reads the GPX document `bytes` (named `fileName` in the report) and turns
// its points into the list the main window reads: on a plane datum
// "name,X,Y" (three decimals, through the reverse run, heights from ele or
// else the H box), on WGS-84 "name,B,L" in decimal degrees as the file gives
// them. Route points that repeat a waypoint (the route Wayfrel writes through
// its waypoints) are left out. The report says how many points of which kind
// were read and which central meridians were used.
GpxOpening OpenGpxForList(const QByteArray& bytes, const QString& fileName,
                          const GpxOpeningChoice& choice);

// Told now and then while a file is read: `done` of `total` bytes; false
// cancels the reading.
using GpxOpeningProgress = std::function<bool(qint64 done, qint64 total)>;

// OpenGpxForList for the open file `file`, read and converted piece by piece
// (pieces of 256 KiB: a few milliseconds each), `progress` told after each.
// When it answers false the reading stops at once and the result is only
// `cancelled`.
GpxOpening OpenGpxFileForList(QIODevice& file, const QString& fileName,
                              const GpxOpeningChoice& choice, const GpxOpeningProgress& progress);

// A central meridian in decimal degrees as the report writes it: 111°,
// 111°30′, 111°30′15.5″.
QString MeridianText(double degrees);

}  // namespace wayfrel
