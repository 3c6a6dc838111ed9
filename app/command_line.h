#pragma once

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/atomic_writer.h"

class QCoreApplication;

namespace wayfrel {

// The exit statuses every command shares.
enum ExitStatus : int {
    kExitDone = 0,    // converted, computed, or help/version shown
    kExitFailed = 1,  // the input stopped the run, or a file could not be read or written
    kExitUsage = 2,   // wrong usage
};

// A command's input and output files, named as the system gives them.
struct CommandFiles {
    QByteArray input;    // FILE; empty: standard input (FILE absent or "-")
    QString outputName;  // -o as given, to name it in messages
    QByteArray output;   // -o; empty: standard output (absent or "-")

    bool FromStdin() const { return input.isEmpty(); }
    bool ToStdout() const { return output.isEmpty(); }
};

// What every command does around its own options: a QCoreApplication named
// "wayfrel <command>", a parser with --help/-? and --version, and messages
// prefixed with the command's name.
class CommandLine {
  public:
    CommandLine(const char* command, int argc, char** argv);
    ~CommandLine();

    QCommandLineParser& parser() { return parser_; }

    // Text printed after the options by --help: the input's form, an example
    // and the exit statuses.
    void setEpilogue(const QString& text) { epilogue_ = text; }

    // Parses; on help or version prints them. Returns the status to end with,
    // or -1 to go on. An option given twice with values ("--lo 111 --lo 112")
    // and an empty "-o" are usage errors: neither may silently win.
    int parse();

    // "wayfrel <command>：text" on standard error, or kept by the
    // MessageCapture living on this thread.
    void error(const QString& text) const;
    int usageError(const QString& text) const;

    // The bytes of the argument that the parser gave as `value` (a FILE, the
    // value of -o), exactly as the system passed them: a file name in a
    // legacy code page is kept, where decoding it would lose it.
    QByteArray native(const QString& value) const;

    // After parse(): FILE (at most one) and the output `outputName` (-o's
    // value), checked once for every command that reads a file and writes
    // one: an output that is the input file, or the file standard input
    // reads, is refused before anything is read or written, as is standard
    // input closed before the program started. None with `status` the exit
    // status (2 for two FILEs, else 1) and the message printed.
    std::optional<CommandFiles> files(const QString& outputName, int& status) const;

  private:
    int checkSingleValues() const;

    bool stdinClosed_;  // noted before Qt opens any file
    QString name_;
    // The arguments Qt keeps, with the program named as the user typed it.
    std::string programName_;
    std::vector<char*> arguments_;
    std::vector<QByteArray> original_;  // argv after the command's name
    int argumentCount_;
    std::unique_ptr<QCoreApplication> app_;
    QCommandLineParser parser_;
    QCommandLineOption help_;
    QCommandLineOption version_;
    QString epilogue_;
};

// One file's messages in a batch: while it lives, CommandLine::error on its
// thread keeps each text here instead of printing it, so that a command's
// single-file run can serve as the batch's run of one file.
class MessageCapture {
  public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
    const QStringList& messages() const { return messages_; }

  private:
    friend class CommandLine;
    QStringList messages_;
    MessageCapture* previous_;
};

// Said once in every command's help: what a packed angle is.
inline constexpr const char kPackedAngleNote[] =
    "Angles such as Lo are packed: ddd.mmss, degrees before the point, then two\n"
    "digits of minutes and the seconds: 111 is 111°, 111.3 is 111°30′, 111.3015 is\n"
    "111°30′15″. X is the northing, Y the easting (with its 500 km false easting,\n"
    "and optionally its zone number in front: 37437330 is 3° zone 37), metres.\n";

// Whether the two file names (bytes as the system gives them) are one regular
// file, also through links: writing the output would destroy the input.
bool IsSameFile(const QByteArray& input, const QByteArray& output);

// Whether standard input is the regular file `output` names: writing it
// would destroy the list being read.
bool IsStandardInput(const QByteArray& output);

// Writes `bytes` to standard output and flushes; false (with a message that
// names the cause) when the output could not take them.
bool WriteStdout(const CommandLine& command, std::string_view bytes);

// Writes a command's output: `pieces` to standard output when `outputPath` is
// empty, else through the atomic writer to `outputPath`, a failure named by
// `outputName` (the -o value as given). Returns the exit status.
int WriteOutput(const CommandLine& command, std::span<const std::string_view> pieces,
                const QByteArray& outputPath, const QString& outputName);
inline int WriteOutput(const CommandLine& command, std::string_view bytes,
                       const QByteArray& outputPath, const QString& outputName) {
    return WriteOutput(command, std::span(&bytes, 1), outputPath, outputName);
}
// The same for bytes handed over piece by piece (a failing source is named
// as a failed write; on standard output what went before it stays written).
int WriteOutput(const CommandLine& command, PieceSource& source, const QByteArray& outputPath,
                const QString& outputName);

}  // namespace wayfrel
