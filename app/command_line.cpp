/*
 * Sets up what each command shares. The CommandLine constructor notes a closed standard input,
 * builds the QCoreApplication from a kept copy of argv, and adds --help and --version; parse()
 * must run before files() or any of the parser's values are read. Messages go through error(),
 * which prints to stderr unless a MessageCapture is active on the calling thread. native() maps
 * parsed values back to the exact argv bytes. The write helpers send output either to standard
 * output or through the atomic file writer, and return exit statuses.
 */
#include "command_line.h"

#include "io/atomic_writer.h"
#include "io/qt_translations.h"
#include "io/system_message.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace wayfrel {
namespace {

// Whether standard input was closed before the program started: then the
// system may hand its number to the next file opened, so it is noted first.
bool StandardInputClosed() {
#ifdef Q_OS_UNIX
    // F_GETFD fails with EBADF only when descriptor 0 is not open.
    if (::fcntl(STDIN_FILENO, F_GETFD) == -1 && errno == EBADF) {
        // Keep the number taken, so that no file Qt opens reads as the input.
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        // open takes the lowest free descriptor, which is 0 here, and that descriptor is kept open
        // on /dev/null for the whole run.
        if (fd > STDIN_FILENO) {
            ::close(fd);
        }
        return true;
    }
#endif
    return false;
}

}  // namespace

// stdinClosed_ is declared first, so its check runs before QCoreApplication or anything else opens
// a file.
CommandLine::CommandLine(const char* command, int argc, char** argv)
    : stdinClosed_(StandardInputClosed()),
      name_(QStringLiteral("wayfrel ") + QString::fromLatin1(command)),
      programName_(name_.toStdString()),
      arguments_(argv, argv + argc),
      original_(argv + std::min(argc, 1), argv + argc),
      argumentCount_(argc),
      // Not addHelpOption(): its "-h" is the height of `convert`.
      help_(QStringList{"help", "?"}, QStringLiteral("Displays this help.")),
      version_(QStringList{"version"}, QStringLiteral("Displays version information.")) {
    // The usage line shows the program name as the user types it.
    arguments_.front() = programName_.data();
    // The vector is null-terminated as argv is, and it is not changed after this point, because
    // QCoreApplication relies on argc and argv staying valid for its lifetime.
    arguments_.push_back(nullptr);
    app_ = std::make_unique<QCoreApplication>(argumentCount_, arguments_.data());
    // Qt's own messages (unknown option, missing value) in Chinese too.
    InstallQtChineseTranslations();
    QCoreApplication::setApplicationName(name_);
    QCoreApplication::setApplicationVersion(QStringLiteral(WAYFREL_VERSION));
    parser_.addOption(help_);
    parser_.addOption(version_);
}

CommandLine::~CommandLine() = default;

int CommandLine::parse() {
    if (!parser_.parse(QCoreApplication::arguments())) {
        QString text = parser_.errorText();
        // -h is not a help option here, so its error gets a hint pointing to --help.
        if (QCoreApplication::arguments().contains(QStringLiteral("-h"))) {
            text += QStringLiteral("（-h 是平均高程 H 的选项，要看帮助请用 --help）");
        }
        return usageError(text);
    }
    if (parser_.isSet(help_)) {
        QString help = parser_.helpText();
        if (!epilogue_.isEmpty()) {
            help += u'\n' + epilogue_;
        }
        std::fputs(help.toLocal8Bit().constData(), stdout);
        return kExitDone;
    }
    if (parser_.isSet(version_)) {
        std::printf("wayfrel %s\n", WAYFREL_VERSION);
        return kExitDone;
    }
    return checkSingleValues();
}

int CommandLine::checkSingleValues() const {
    QStringList seen;
    // optionNames lists a name once for each time it was given, so `seen` checks each option only
    // once. For example, "--lo 111 --lo 112" yields two values and is refused.
    for (const QString& name : parser_.optionNames()) {
        if (seen.contains(name)) {
            continue;
        }
        seen.append(name);
        const QString shown =
            (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        const QStringList values = parser_.values(name);
        if (values.size() > 1) {
            return usageError(QStringLiteral("选项“%1”只能给一次，却给了%2次（“%3”）：不知该用哪个")
                                  .arg(shown)
                                  .arg(values.size())
                                  .arg(values.join(QStringLiteral("”、“"))));
        }
        // An empty -o value would otherwise read as standard output.
        if (name == QStringLiteral("o") && !values.isEmpty() && values.front().isEmpty()) {
            return usageError(
                QStringLiteral("“-o”之后的文件名为空（写到标准输出请省略 -o 或用 -o -）"));
        }
    }
    // -1 means go on.
    return -1;
}

namespace {
thread_local MessageCapture* capture = nullptr;
}  // namespace

// Captures nest per thread: each one restores the capture before it, so they must end in the
// reverse order of their creation.
MessageCapture::MessageCapture() : previous_(capture) {
    capture = this;
}

MessageCapture::~MessageCapture() {
    capture = previous_;
}

void CommandLine::error(const QString& text) const {
    if (capture != nullptr) {
        capture->messages_ << text;
        return;
    }
    std::fprintf(stderr, "%s：%s\n", name_.toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
}

int CommandLine::usageError(const QString& text) const {
    error(text + QStringLiteral("\n用法见“%1 --help”。").arg(name_));
    return kExitUsage;
}

QByteArray CommandLine::native(const QString& value) const {
    for (const QByteArray& argument : original_) {
        // FILE, "-o FILE"'s second word, "--o=FILE" or "-oFILE"
        const qsizetype equals = argument.startsWith('-') ? argument.indexOf('=') : -1;
        for (const QByteArray& candidate :
             {argument, argument.mid(equals + 1),
              argument.startsWith("-o") ? argument.mid(2) : QByteArray()}) {
            if (!candidate.isEmpty() && QFile::decodeName(candidate) == value) {
                return candidate;
            }
        }
    }
    // A value that matches no argument is encoded with the local file-name encoding instead.
    return QFile::encodeName(value);
}

bool IsSameFile(const QByteArray& input, const QByteArray& output) {
#ifdef Q_OS_UNIX
    // Both names must exist and the input must be a regular file. Equal device and inode numbers
    // also catch hard links.
    struct stat in {};
    struct stat out {};
    return ::stat(input.constData(), &in) == 0 && ::stat(output.constData(), &out) == 0 &&
           S_ISREG(in.st_mode) && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
#else
    const QString in = QFileInfo(QFile::decodeName(input)).canonicalFilePath();
    // canonicalFilePath is empty for a missing file, so a missing input never matches.
    return !in.isEmpty() && in == QFileInfo(QFile::decodeName(output)).canonicalFilePath();
#endif
}

bool IsStandardInput(const QByteArray& output) {
#ifdef Q_OS_UNIX
    struct stat in {};
    struct stat out {};
    return ::fstat(0, &in) == 0 && ::stat(output.constData(), &out) == 0 && S_ISREG(in.st_mode) &&
           in.st_dev == out.st_dev && in.st_ino == out.st_ino;
#else
    (void)output;
    return false;
#endif
}

bool WriteStdout(const CommandLine& command, std::string_view bytes) {
    // errno is cleared so that the reason names this write's failure. A short write, a failed
    // flush or the stream's error flag all count as failures.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    if (!written || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        command.error(QStringLiteral("无法写入标准输出：") + ChineseReason(errno, {}));
        return false;
    }
    return true;
}

int WriteOutput(const CommandLine& command, std::span<const std::string_view> pieces,
                const QByteArray& outputPath, const QString& outputName) {
    if (outputPath.isEmpty()) {
        // Pieces go out one at a time and the first failure stops the rest, while earlier pieces
        // stay written.
        for (const std::string_view piece : pieces) {
            if (!WriteStdout(command, piece)) {
                return kExitFailed;
            }
        }
        return kExitDone;
    }
    QString error;
    if (!WriteFileAtomically(outputPath, pieces, &error)) {
        command.error(QString("无法写入“%1”：%2").arg(outputName, error));
        return kExitFailed;
    }
    return kExitDone;
}

int WriteOutput(const CommandLine& command, PieceSource& source, const QByteArray& outputPath,
                const QString& outputName) {
    if (outputPath.isEmpty()) {
        while (const std::optional<std::string_view> piece = source.Next()) {
            if (!WriteStdout(command, *piece)) {
                return kExitFailed;
            }
        }
        // A source that stopped by failing is reported as a write failure, with EIO's reason.
        if (source.failed()) {
            command.error(QStringLiteral("无法写入标准输出：") + ChineseReason(EIO, {}));
            return kExitFailed;
        }
        return kExitDone;
    }
    QString error;
    if (!WriteFileAtomically(outputPath, source, &error)) {
        command.error(QString("无法写入“%1”：%2").arg(outputName, error));
        return kExitFailed;
    }
    return kExitDone;
}

std::optional<CommandFiles> CommandLine::files(const QString& outputName, int& status) const {
    const QStringList given = parser_.positionalArguments();
    if (given.size() > 1) {
        status = usageError("最多只能给一个输入文件");
        return std::nullopt;
    }
    CommandFiles files;
    if (!given.isEmpty() && given.front() != "-") {
        files.input = native(given.front());
    }
    files.outputName = outputName;
    if (!outputName.isEmpty() && outputName != "-") {
        files.output = native(outputName);
    }
    // Every refusal below returns status 1, and -1 is set only when all checks pass.
    status = kExitFailed;
    // Skipped when either side is a standard stream, since there is then no file name to compare.
    if (!files.ToStdout() && !files.FromStdin() && IsSameFile(files.input, files.output)) {
        error(QString("输出文件“%1”就是输入文件，未写入任何内容（请用 -o 指定另一个文件）")
                  .arg(outputName));
        return std::nullopt;
    }
    if (!files.ToStdout() && files.FromStdin() && IsStandardInput(files.output)) {
        error(QString("输出文件“%1”就是标准输入，未写入任何内容（请用 -o 指定另一个文件）")
                  .arg(outputName));
        return std::nullopt;
    }
    if (files.FromStdin() && stdinClosed_) {
        error("无法读取标准输入：标准输入已关闭");
        return std::nullopt;
    }
    status = -1;
    return files;
}

}  // namespace wayfrel
