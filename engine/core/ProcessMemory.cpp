/*
 * Reads memory figures by scanning /proc/self/status line by line and adjusts glibc's malloc; with
 * another C library the two heap functions do nothing.
 */
#include "engine/core/ProcessMemory.h"

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::ProcessMemory {

namespace {

long StatusKilobytes(const char* format) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        // The literal label must match before %ld converts, so other lines leave kb alone and an
        // absent label yields 0.
        if (std::sscanf(line, format, &kb) == 1) break;
    }
    std::fclose(status);
    return kb;
}

}  // namespace

long PeakResidentKilobytes() { return StatusKilobytes("VmHWM: %ld kB"); }

long ResidentKilobytes() { return StatusKilobytes("VmRSS: %ld kB"); }

void TrimHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void ReturnLargeBlocksOnFree() {
#if defined(__GLIBC__)
    // Setting the threshold by hand also turns off glibc's moving of it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace engine::ProcessMemory
