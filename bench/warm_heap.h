#pragma once

#include <malloc.h>

namespace wayfrel::bench {

// Keeps freed large blocks in the heap for the next run: fresh pages would
// charge their page faults to whichever run comes first.
inline void KeepLargeBlocksInHeap() {
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

}  // namespace wayfrel::bench
