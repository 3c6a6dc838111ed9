#pragma once

#include <QString>

namespace wayfrel {

class CommandLine;

// `wayfrel solve --points FILE`: the shift parameters from the common points
// of FILE (3 or 7 parameters) on `datumCode` with central meridian `lo`
// (text), printed as `convert` options, residuals, RMS and warnings. Returns
// the exit status.
int SolvePoints(const CommandLine& command, const QString& path, int model,
                const QString& datumCode, const QString& lo, const QString& sigma);

}  // namespace wayfrel
