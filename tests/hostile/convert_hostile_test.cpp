// `wayfrel convert` on hostile input files: every one is converted or stopped
// with a message (exit 0 or 1, never a crash or another status), the program's
// peak memory stays within a small multiple of input plus output, and a stop
// leaves the output file exactly as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;        // exit status, or -1 when killed by a signal
    int signal = 0;         // the signal that ended it
    long maxRssKiB = 0;     // peak resident memory of the child
    std::string errorText;  // what it wrote to stderr
};

// Runs the program with `args`, stdout and stderr into files, and reports how
// it ended and its peak memory from the kernel's own accounting.
Outcome RunProgram(const std::vector<std::string>& args, const fs::path& dir) {
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    std::fflush(nullptr);  // the child must not repeat our buffered output
    const pid_t pid = fork();
    if (pid == 0) {
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) {
            _exit(126);
        }
        std::vector<char*> argv;
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Outcome outcome;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return outcome;
    }
    if (WIFEXITED(status)) {
        outcome.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    outcome.maxRssKiB = usage.ru_maxrss;
    std::ifstream in(err, std::ios::binary);
    outcome.errorText.assign(std::istreambuf_iterator<char>(in), {});
    return outcome;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class ConvertHostileInput : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("wayfrel-hostile-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Converts `input`; checks the exit, the memory and the output file.
    Outcome Convert(const std::string& input) {
        const fs::path in = dir_ / "input.txt", out = dir_ / "out.gpx";
        WriteFile(in, input);
        const std::string before = "previous content, must survive a stop\n";
        WriteFile(out, before);

        const Outcome outcome =
            RunProgram({WAYFREL_BINARY, "convert", in.string(), "-o", out.string()}, dir_);
        EXPECT_EQ(outcome.signal, 0) << "killed by signal " << outcome.signal;
        EXPECT_TRUE(outcome.status == 0 || outcome.status == 1)
            << "exit status " << outcome.status << "\n"
            << outcome.errorText.substr(0, 500);

        const std::string after = ReadFile(out);
        if (outcome.status == 0) {
            // The whole file: byte-order mark, declaration, ..., end tag, line break.
            const std::string_view start = "\xEF\xBB\xBF<?xml ", end = "</rte></gpx>\r\n";
            EXPECT_TRUE(after.starts_with(start) && after.ends_with(end))
                << "no whole document written";
        } else {
            EXPECT_FALSE(outcome.errorText.empty()) << "stopped without saying why";
            EXPECT_EQ(after, before) << "output file changed by a failed run";
        }
        // Nothing but the output file may be left next to it (no temporaries).
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const auto name = entry.path().filename().string();
            EXPECT_TRUE(name == "input.txt" || name == "out.gpx" || name == "stdout.txt" ||
                        name == "stderr.txt")
                << "left behind: " << name;
        }

        const double inputMiB = static_cast<double>(input.size()) / (1 << 20);
        const double outputMiB =
            outcome.status == 0 ? static_cast<double>(after.size()) / (1 << 20) : 0;
        const double peakMiB = static_cast<double>(outcome.maxRssKiB) / 1024;
        const double allowedMiB = kFactor * (inputMiB + outputMiB) + kAllowanceMiB;
        EXPECT_LE(peakMiB, allowedMiB)
            << "input " << inputMiB << " MiB, output " << outputMiB << " MiB";
        std::printf("input %.1f MiB, output %.1f MiB, exit %d, peak %.1f MiB (allowed %.1f)\n",
                    inputMiB, outputMiB, outcome.status, peakMiB, allowedMiB);
        if (outcome.status == 1) {
            std::printf("message: %s\n", outcome.errorText.substr(0, 300).c_str());
        }
        return outcome;
    }

    static constexpr double kFactor = 6;
    static constexpr double kAllowanceMiB = 64;  // the program and its libraries
    fs::path dir_;
};

TEST_F(ConvertHostileInput, OneMillionLines) {
    std::string list;
    list.reserve(40u << 20);
    char line[64];
    for (int i = 0; i < 1000000; ++i) {
        const int n =
            std::snprintf(line, sizeof line, "P%d,%d.%03d,%d.%03d\r\n", i, 3500000 + i % 90000,
                          i % 1000, 437000 + i % 50000, (i * 7) % 1000);
        list.append(line, static_cast<std::size_t>(n));
    }
    Convert(list);
}

TEST_F(ConvertHostileInput, FiftyMegabytesOfRandomBytes) {
    std::mt19937_64 engine(13);
    std::string bytes(50u << 20, '\0');
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        const auto word = engine();
        std::memcpy(&bytes[i], &word, 8);
    }
    Convert(bytes);
}

TEST_F(ConvertHostileInput, NulByteInsideTheList) {
    Convert(std::string("4+01,3500532,437330\r\n4+02,35005") + '\0' + "32,437330\r\n");
    Convert(std::string("\0\0\0,1,2", 8));
}

TEST_F(ConvertHostileInput, OneHundredThousandSeparatorsOnOneLine) {
    Convert("P,3500532,437330" + std::string(100000, ',') + "\r\n");
    std::string mixed = "P";
    for (int i = 0; i < 100000; ++i) {
        mixed += " \t;:"[i % 4];
    }
    Convert(mixed + "3500532 437330\r\n");
}

TEST_F(ConvertHostileInput, OverlongNumbers) {
    const std::string huge = "1" + std::string(400, '0');
    Convert("P," + huge + "," + huge + "\r\n");
    Convert("P,3500532," + huge + "\r\n");
    Convert("P,0." + std::string(400, '0') + "1,437330\r\n");
}

}  // namespace
