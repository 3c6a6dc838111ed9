#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("wayfrel %s\n", WAYFREL_VERSION);
        return 0;
    }
    std::printf("wayfrel %s\nusage: wayfrel [convert|solve] [options]\n", WAYFREL_VERSION);
    return 0;
}
