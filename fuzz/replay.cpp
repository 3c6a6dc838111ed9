// Runs one harness over every file of a corpus folder: the fuzzers' findings
// stay checked in every ordinary build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "fuzz/replay.h"

namespace wayfrel::fuzz {

int Replay(int argc, char** argv, std::span<const Harness> harnesses) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_replay HARNESS CORPUS_DIR\n");
        return 2;
    }
    const std::string_view name = argv[1];
    int (*check)(const uint8_t*, std::size_t) = nullptr;
    for (const auto& harness : harnesses) {
        if (harness.name == name) {
            check = harness.check;
        }
    }
    if (check == nullptr) {
        std::fprintf(stderr, "no harness %s\n", argv[1]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2])) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "no corpus files in %s\n", argv[2]);
        return 1;
    }
    for (const auto& file : files) {
        std::printf("%s\n", file.filename().c_str());
        std::fflush(stdout);
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs replayed\n", files.size());
    return 0;
}

}  // namespace wayfrel::fuzz
