// libFuzzer entry for one harness, chosen at build time.
#include "fuzz/harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return WAYFREL_FUZZ_CHECK(data, size);
}
