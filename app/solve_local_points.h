#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

#include "geodesy/height_fit.h"

namespace wayfrel {

class CommandLine;

// `wayfrel solve --points FILE --model 4 [--height KIND]`: the four
// parameters (and the height fit) from plane-to-plane common points
// "name,X,Y,h,x,y,H", printed as the model's spelling, the parameters,
// residual tables, RMS, the blunder test (--sigma: the a-priori σ of a plane
// coordinate, as `sigma` text) and warnings. Returns the exit status.
int SolveLocalPoints(const CommandLine& command, const QByteArray& path,
                     std::optional<HeightFitKind> height, const QString& sigma,
                     const std::optional<std::string>& sheet = std::nullopt);

}  // namespace wayfrel
