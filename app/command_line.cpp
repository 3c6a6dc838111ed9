#include "command_line.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

namespace wayfrel {

CommandLine::CommandLine(const char* command, int argc, char** argv)
    : name_(QStringLiteral("wayfrel ") + QString::fromLatin1(command)),
      programName_(name_.toStdString()),
      arguments_(argv, argv + argc),
      argumentCount_(argc),
      // Not addHelpOption(): its "-h" is the height of `convert`.
      help_(QStringList{"help", "?"}, QStringLiteral("Displays this help.")),
      version_(QStringList{"version"}, QStringLiteral("Displays version information.")) {
    // The usage line shows the program name as the user types it.
    arguments_.front() = programName_.data();
    arguments_.push_back(nullptr);
    app_ = std::make_unique<QCoreApplication>(argumentCount_, arguments_.data());
    QCoreApplication::setApplicationName(name_);
    QCoreApplication::setApplicationVersion(QStringLiteral(WAYFREL_VERSION));
    parser_.addOption(help_);
    parser_.addOption(version_);
}

CommandLine::~CommandLine() = default;

int CommandLine::parse() {
    if (!parser_.parse(QCoreApplication::arguments())) {
        return usageError(parser_.errorText());
    }
    if (parser_.isSet(help_)) {
        std::fputs(parser_.helpText().toLocal8Bit().constData(), stdout);
        return kExitDone;
    }
    if (parser_.isSet(version_)) {
        std::printf("wayfrel %s\n", WAYFREL_VERSION);
        return kExitDone;
    }
    return -1;
}

void CommandLine::error(const QString& text) const {
    std::fprintf(stderr, "%s: %s\n", name_.toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
}

int CommandLine::usageError(const QString& text) const {
    error(text + QStringLiteral("\nTry '%1 --help'.").arg(name_));
    return kExitUsage;
}

bool WriteStdout(const CommandLine& command, std::string_view bytes) {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    if (!written || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        command.error(QStringLiteral("cannot write the standard output"));
        return false;
    }
    return true;
}

}  // namespace wayfrel
