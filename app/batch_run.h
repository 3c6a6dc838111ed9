#pragma once

// Many files through one command: folders expanded, one output per input in
// an output folder under the input's name, a failing file named and passed
// over, one line per file, a summary, a progress bar on a terminal.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace wayfrel {

class CommandLine;

// What one file came to: the line printed after its name.
struct FileOutcome {
    bool ok = false;
    QString text;  // "3块地，18个界址点" or the reason it failed
};

// Converts `input` into `output` (both bytes as the system gives them). Runs
// on a worker thread: it must touch nothing shared.
using FileJob = std::function<FileOutcome(const QByteArray& input, const QByteArray& output)>;

// Whether the arguments call for a batch: more than one, or a folder.
bool IsBatch(const CommandLine& command, const QStringList& arguments);

// Runs `job` over every file the arguments name (a folder: the files directly
// in it, by name, hidden ones left out) into `outputFolder` (made when
// missing), on up to `threads` threads, and prints in the arguments' order
// "NAME：text" per file on stdout and "共N个文件：成功S个，失败F个" last. An output that
// would replace an input, or a second input of the same name, fails that file
// without a write. Returns 0 when every file was converted, else 1.
int RunBatch(const CommandLine& command, const QStringList& arguments, const QString& outputFolder,
             const FileJob& job, int threads);

}  // namespace wayfrel
