#pragma once

// Many files through one command: the plan (io/batch_files) run on worker
// threads, one line per file in the arguments' order, a summary, a progress
// bar on a terminal.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "io/batch_files.h"

namespace wayfrel {

class CommandLine;

// Converts `input` into `output` (both bytes as the system gives them). Runs
// on a worker thread: it must touch nothing shared.
using FileJob = std::function<FileOutcome(const QByteArray& input, const QByteArray& output)>;

// What a command's run of one file converted, for its line.
struct FileCount {
    std::size_t points = 0;
    std::size_t parcels = 0;  // a submission file's: then points are its corners
};

// A command's own single-file run (its checks, its run, its writer) on
// `input` into `output`: the exit status, what it converted in `count`, its
// messages through CommandLine::error.
using CommandFileRun =
    std::function<int(const QByteArray& input, const QByteArray& output, FileCount& count)>;

// `run` as a batch job: its messages kept (MessageCapture) and made the
// file's line: the refusal in the words the single-file run prints, or
// "N个点" / "N块地，M个界址点" with any warnings after it.
FileJob CommandFileJob(CommandFileRun run);

// Whether the arguments call for a batch: more than one, or a folder.
bool IsBatch(const CommandLine& command, const QStringList& arguments);

// Runs `job` over every file the arguments name (PlanBatch) into
// `outputFolder` (made when missing), on up to `threads` threads
// (WAYFREL_JOBS=N in the environment overrides it), and prints in the
// arguments' order "NAME：text" per file on stdout and BatchSummary last.
// Returns 0 when every file was converted, else 1.
// Each output is named after its input, with `suffix` (".gpx") in place of
// the input's when given.
int RunBatch(const CommandLine& command, const QStringList& arguments, const QString& outputFolder,
             const FileJob& job, int threads, const std::optional<QString>& suffix = {});

}  // namespace wayfrel
