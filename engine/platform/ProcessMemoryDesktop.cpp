/*
 * Reads the resident set from Linux's /proc; other systems get -1.
 */
#include "engine/platform/ProcessMemory.h"

#include <cstdio>

#ifdef __linux__
#include <unistd.h>
#endif

namespace engine::platform {

std::int64_t ResidentKilobytes() {
#ifdef __linux__
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return -1;
    long long size = 0, resident = 0;
    const bool read = std::fscanf(statm, "%lld %lld", &size, &resident) == 2;
    std::fclose(statm);
    if (!read) return -1;
    // The figure counts pages, so with 4096-byte pages 300 resident ones give 300 * 4 = 1200 kB.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
#else
    return -1;
#endif
}

}  // namespace engine::platform
