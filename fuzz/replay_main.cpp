// Runs one harness over every file of a corpus folder: the fuzzers' findings
// stay checked in every ordinary build.
#include "fuzz/replay.h"

int main(int argc, char** argv) {
    return wayfrel::fuzz::Replay(argc, argv, wayfrel::fuzz::kHarnesses);
}
