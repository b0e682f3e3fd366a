#pragma once
// The small pieces every helper that starts a program needs: the clock its
// deadlines are read on, argv for exec, and a wait status as a shell reports it.
#include <sys/wait.h>
#include <time.h>

#include <string>
#include <vector>

namespace kvtest {

// Seconds on the clock every namespace of the test shares.
inline double MonotonicNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// strings as exec wants them, ending in nullptr; they must outlive the result.
inline std::vector<char*> CStrings(std::vector<std::string>& strings) {
    std::vector<char*> c;
    for (std::string& s : strings) c.push_back(s.data());
    c.push_back(nullptr);
    return c;
}

// A wait status as a shell reports it: the exit status, 128 + the signal for
// a program killed, -1 otherwise.
inline int ExitCode(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return -1;
}

}  // namespace kvtest
