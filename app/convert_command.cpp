#include <cstdio>

#include "commands.h"

namespace wayfrel {

int RunConvert(int, char**) {
    std::printf("wayfrel %s\nusage: wayfrel [convert|solve] [options]\n", WAYFREL_VERSION);
    return 0;
}

}  // namespace wayfrel
