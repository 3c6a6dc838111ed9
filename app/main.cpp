#include <cstdio>
#include <cstring>

#include "commands.h"

namespace {

constexpr char kUsage[] =
    "usage: wayfrel                    open the window\n"
    "       wayfrel convert [options]  point list to GPX without a window (--help)\n"
    "       wayfrel solve [options]    DX, DY, DZ from one known point (--help)\n"
    "       wayfrel to-plane [options] GPX or WGS-84 list back to plane coordinates (--help)\n";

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
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Anything else but the toolkit's own options ("-style", "-platform", …,
    // checked by the window program) is a mistyped command, not the window.
    if (argc > 1 && argv[1][0] != '-') {
        std::fprintf(stderr, "wayfrel：未知的命令“%s”\n%s", argv[1], kUsage);
        return 2;
    }
    return wayfrel::RunWindow(argc, argv);
}
