// The replay of the Qt Core readers' harnesses (see replay_main.cpp).
#include "fuzz/qt/qt_harnesses.h"
#include "fuzz/replay.h"

int main(int argc, char** argv) {
    return wayfrel::fuzz::Replay(argc, argv, wayfrel::fuzz::kQtHarnesses);
}
