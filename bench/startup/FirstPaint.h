#pragma once
// What a probe reports at its first paint, on one line of stdout: the
// CLOCK_MONOTONIC time of that paint and the peak resident memory so far.
#include <time.h>

#include <cstdio>
#include <cstring>

namespace startup {

inline long PeakResidentKb() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
    std::fclose(status);
    return kb;
}

inline void ReportFirstPaint() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    std::printf("first-paint %lld %ld\n", ns, PeakResidentKb());
    std::fflush(stdout);
}

}  // namespace startup
