#pragma once

// Many files through one command: the plan (io/batch_files) run on worker
// threads, one line per file in the arguments' order, a summary, a progress
// bar on a terminal.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "io/batch_files.h"

namespace wayfrel {

class CommandLine;

// Converts `input` into `output` (both bytes as the system gives them). Runs
// on a worker thread: it must touch nothing shared.
using FileJob = std::function<FileOutcome(const QByteArray& input, const QByteArray& output)>;

// Whether the arguments call for a batch: more than one, or a folder.
bool IsBatch(const CommandLine& command, const QStringList& arguments);

// Runs `job` over every file the arguments name (PlanBatch) into
// `outputFolder` (made when missing), on up to `threads` threads
// (WAYFREL_JOBS=N in the environment overrides it), and prints in the
// arguments' order "NAME：text" per file on stdout and BatchSummary last.
// Returns 0 when every file was converted, else 1.
int RunBatch(const CommandLine& command, const QStringList& arguments, const QString& outputFolder,
             const FileJob& job, int threads);

}  // namespace wayfrel
