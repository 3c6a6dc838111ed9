#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

#include "geodesy/data_snooping.h"

namespace wayfrel {

class CommandLine;

// The blunder test's options from --sigma (empty: the defaults); none, with
// the message given, when it is not a number of metres in (0, 10].
std::optional<BlunderTestOptions> ReadBlunderTest(const CommandLine& command, const QString& sigma);

// `wayfrel solve --points FILE`: the shift parameters from the common points
// of FILE (3 or 7 parameters) on `datumCode` with central meridian `lo`
// (text), printed as `convert` options, residuals, RMS and warnings. FILE may
// be a sheet (ReadPointsText; `sheet` picks one). Returns the exit status.
int SolvePoints(const CommandLine& command, const QByteArray& path, int model,
                const QString& datumCode, const QString& lo, const QString& sigma,
                const std::optional<std::string>& sheet = std::nullopt);

}  // namespace wayfrel
