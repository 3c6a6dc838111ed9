#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

#include "geodesy/height_fit.h"
#include "geodesy/transformation_solution.h"

namespace wayfrel {

class CommandLine;

// `wayfrel solve --points FILE --from SYSTEM --to SYSTEM --model M [--height
// KIND|geoid[+KIND]]`: the transformation from common points known in both systems (each
// line: name, then the source's X,Y,H or B,L,H, then the target's, or with a
// local model the local grid's x,y,H), solved and printed by
// calculator::SolveTransformationText; with a non-empty `saveName` kept as a
// saved transformation for `transform`/`to-plane`/`convert --via`; `sigma` as
// SolvePoints takes it; FILE may be a sheet (ReadPointsFileText; `sheet` picks
// one). Returns the exit status.
int SolveBetweenSystems(const CommandLine& command, const QByteArray& path,
                        TransformationModel model, std::optional<HeightFitKind> height,
                        const GeoidModel& geoid, const CoordinateSystem& source,
                        const CoordinateSystem& target, const QString& saveName,
                        const QString& sigma,
                        const std::optional<std::string>& sheet = std::nullopt);

}  // namespace wayfrel
