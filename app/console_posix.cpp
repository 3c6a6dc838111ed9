// Linux terminals take UTF-8 as it is (console.h).
#include "console.h"

namespace wayfrel {

void PrepareConsole() {}

}  // namespace wayfrel
