#include <cstdio>
#include <cstring>

#include "commands.h"

namespace {

bool Is(const char* argument, const char* name) {
    return std::strcmp(argument, name) == 0;
}

}  // namespace

// No arguments opens the window; `convert` and `solve` run without a display.
int main(int argc, char** argv) {
    if (argc > 1 && Is(argv[1], "convert")) {
        return wayfrel::RunConvert(argc - 1, argv + 1);
    }
    if (argc > 1 && Is(argv[1], "solve")) {
        return wayfrel::RunSolve(argc - 1, argv + 1);
    }
    if (argc > 1 && Is(argv[1], "to-plane")) {
        return wayfrel::RunToPlane(argc - 1, argv + 1);
    }
    if (argc > 1 && Is(argv[1], "--version")) {
        std::printf("wayfrel %s\n", WAYFREL_VERSION);
        return 0;
    }
    if (argc > 1 && (Is(argv[1], "--help") || Is(argv[1], "-h"))) {
        std::printf(
            "usage: wayfrel                    open the window\n"
            "       wayfrel convert [options]  point list to GPX without a window (--help)\n"
            "       wayfrel solve [options]    DX, DY, DZ from one known point (--help)\n"
            "       wayfrel to-plane [options] GPX or WGS-84 list back to plane coordinates "
            "(--help)\n");
        return 0;
    }
    return wayfrel::RunWindow(argc, argv);
}
