/*
 * Runs one job per planned file on worker threads and prints the results in the arguments' order.
 * Workers claim indexes from an atomic counter and store each outcome in its own slot under a
 * mutex. Meanwhile the calling thread waits on a condition variable for slot 0, then 1, and so on,
 * printing each line when its turn comes. CommandFileJob turns a command's single-file run into
 * such a job by capturing its messages on the worker thread.
 */
#include "batch_run.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "command_line.h"

#ifdef _WIN32
#include <io.h>
#define WAYFREL_ISATTY _isatty
#define WAYFREL_FILENO _fileno
#else
#include <unistd.h>
#define WAYFREL_ISATTY isatty
#define WAYFREL_FILENO fileno
#endif

namespace wayfrel {
namespace {

// Draws a 30-wide bar on one redrawn line: 2 of 3 files fills 30*2/3 = 20 marks and 10 dots. total
// must be non-zero.
void Progress(std::size_t done, std::size_t total) {
    constexpr int kWidth = 30;
    const int filled = static_cast<int>(kWidth * done / total);
    std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), done, total);
    std::fflush(stderr);
}

}  // namespace

FileJob CommandFileJob(CommandFileRun run) {
    return [run = std::move(run)](const QByteArray& input, const QByteArray& output) {
        // The capture is per thread, so files converted at the same time never mix their messages.
        const MessageCapture capture;
        FileCount count;
        const int status = run(input, output, count);
        const QStringList& messages = capture.messages();
        if (status != kExitDone) {
            return FileOutcome{false,
                               messages.isEmpty() ? QString("未能转换") : messages.join('\n')};
        }
        QString text = count.parcels > 0
                           ? QString("%1块地，%2个界址点").arg(count.parcels).arg(count.points)
                           : QString("%1个点").arg(count.points);
        if (!messages.isEmpty()) {
            text += QString("（提示%1条：%2）").arg(messages.size()).arg(messages.front());
        }
        return FileOutcome{true, text};
    };
}

bool IsBatch(const CommandLine& command, const QStringList& arguments) {
    // A single argument is a batch only when it names an existing folder.
    return arguments.size() > 1 ||
           (arguments.size() == 1 &&
            QFileInfo(QFile::decodeName(command.native(arguments[0]))).isDir());
}

int RunBatch(const CommandLine& command, const QStringList& arguments, const QString& outputFolder,
             const FileJob& job, int threads, const std::optional<QString>& suffix) {
    if (outputFolder.isEmpty() || outputFolder == "-") {
        return command.usageError("多个文件或文件夹时须用 -o 指定输出文件夹");
    }
    const QString folder = QFile::decodeName(command.native(outputFolder));
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir()) {
        return command.usageError(QString("-o “%1”不是文件夹").arg(outputFolder));
    }
    if (!QDir().mkpath(folder)) {
        command.error(QString("无法建立输出文件夹“%1”").arg(outputFolder));
        return kExitFailed;
    }
    std::vector<std::pair<QString, QByteArray>> named;
    for (const QString& argument : arguments) {
        named.emplace_back(argument, command.native(argument));
    }
    const std::vector<BatchFile> files = PlanBatch(named, folder, suffix);

    std::vector<std::optional<FileOutcome>> outcomes(files.size());
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The post-increment on the atomic hands each index to exactly one worker, and a worker
        // stops once the counter passes the end.
        for (std::size_t i; (i = next++) < files.size();) {
            FileOutcome outcome =
                files[i].refused ? *files[i].refused : job(files[i].input, files[i].output);
            const std::lock_guard lock(mutex);
            outcomes[i] = std::move(outcome);
            ready.notify_one();
        }
    };
    // WAYFREL_JOBS=N: another number of files at a time (measuring).
    if (const char* jobs = std::getenv("WAYFREL_JOBS"); jobs != nullptr && std::atoi(jobs) > 0) {
        threads = std::min(std::atoi(jobs), 64);
    }
    std::vector<std::thread> workers;
    // At least one worker even for an empty plan, and never more workers than files.
    const int count = std::max(1, std::min<int>(threads, static_cast<int>(files.size())));
    for (int t = 0; t < count; ++t) {
        workers.emplace_back(work);
    }
    const bool bar = files.size() > 1 && WAYFREL_ISATTY(WAYFREL_FILENO(stderr));
    std::size_t failed = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        FileOutcome outcome;
        {
            std::unique_lock lock(mutex);
            // Waiting for slot i in turn keeps the lines in argument order even when a later file
            // finishes first. The outcome is copied while the lock is held.
            ready.wait(lock, [&] { return outcomes[i].has_value(); });
            outcome = *outcomes[i];
        }
        failed += outcome.ok ? 0 : 1;
        if (bar) {
            // Erases the bar line before the result line is written.
            std::fputs("\r\033[K", stderr);
        }
        const QString line = files[i].shown + (outcome.ok ? "：" : "：失败：") +
                             QString(outcome.text).replace('\n', "；") + "\n";
        std::fputs(line.toUtf8().constData(), stdout);
        std::fflush(stdout);
        if (bar) {
            Progress(i + 1, files.size());
        }
    }
    // Joined only after every slot was read, by which time all workers have run out of indexes.
    for (std::thread& w : workers) {
        w.join();
    }
    if (bar) {
        std::fputs("\r\033[K", stderr);
    }
    std::printf("%s\n", BatchSummary(files.size(), failed).toUtf8().constData());
    std::fflush(stdout);
    return failed == 0 ? kExitDone : kExitFailed;
}

}  // namespace wayfrel
