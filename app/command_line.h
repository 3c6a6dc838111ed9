#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class QCoreApplication;

namespace wayfrel {

// The exit statuses every command shares.
enum ExitStatus : int {
    kExitDone = 0,    // converted, computed, or help/version shown
    kExitFailed = 1,  // the input stopped the run, or a file could not be read or written
    kExitUsage = 2,   // wrong usage
};

// What every command does around its own options: a QCoreApplication named
// "wayfrel <command>", a parser with --help/-? and --version, and messages
// prefixed with the command's name.
class CommandLine {
  public:
    CommandLine(const char* command, int argc, char** argv);
    ~CommandLine();

    QCommandLineParser& parser() { return parser_; }

    // Parses; on help or version prints them. Returns the status to end with,
    // or -1 to go on.
    int parse();

    // "wayfrel <command>: text" on standard error.
    void error(const QString& text) const;
    int usageError(const QString& text) const;

  private:
    QString name_;
    // The arguments Qt keeps, with the program named as the user typed it.
    std::string programName_;
    std::vector<char*> arguments_;
    int argumentCount_;
    std::unique_ptr<QCoreApplication> app_;
    QCommandLineParser parser_;
    QCommandLineOption help_;
    QCommandLineOption version_;
};

// Writes `bytes` to standard output and flushes; false (with a message) when
// the output could not take them.
bool WriteStdout(const CommandLine& command, std::string_view bytes);

}  // namespace wayfrel
