#pragma once

#include <QString>
#include <optional>
#include <string>

namespace wayfrel {

class CommandLine;

// `wayfrel solve --points FILE --from SYSTEM --to SYSTEM`: the shift (3 or 7
// parameters) from the source's earth-centred coordinates to the target's,
// from common points known in both systems (each line: name, then the
// source's X,Y,H or B,L,H, then the target's). Prints the report of
// SolvePoints; with a non-empty `saveName` keeps the result as a saved
// transformation for `transform --via`; `sigma` as SolvePoints takes it.
// Returns the exit status.
int SolveBetweenSystems(const CommandLine& command, const QString& path, int model,
                        const QString& from, const QString& to, const QString& saveName,
                        const QString& sigma,
                        const std::optional<std::string>& sheet = std::nullopt);

}  // namespace wayfrel
