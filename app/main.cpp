#include <cstring>

#include "commands.h"

// No arguments opens the window; `convert` and `solve` run without a display.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "convert") == 0) {
        return wayfrel::RunConvert(argc - 1, argv + 1);
    }
    if (argc > 1 && std::strcmp(argv[1], "solve") == 0) {
        return wayfrel::RunSolve(argc - 1, argv + 1);
    }
    return wayfrel::RunWindow(argc, argv);
}
