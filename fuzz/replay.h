#pragma once

#include <span>

#include "fuzz/harnesses.h"

namespace wayfrel::fuzz {

// `fuzz_replay HARNESS CORPUS_DIR`: runs the harness of that name among
// `harnesses` over every file of the folder. The exit status for main().
int Replay(int argc, char** argv, std::span<const Harness> harnesses);

}  // namespace wayfrel::fuzz
