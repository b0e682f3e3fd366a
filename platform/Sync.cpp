/*
 * Sleep counts every call, zero and negative ones included, but adds to the total and waits only
 * for positive durations.
 */
#include "platform/Sync.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {

namespace {
std::atomic<long> g_sleepCalls{0}, g_sleepMs{0};
}  // namespace

void Sleep(int ms) {
    g_sleepCalls.fetch_add(1, std::memory_order_relaxed);
    if (ms > 0) {
        g_sleepMs.fetch_add(ms, std::memory_order_relaxed);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

SleepTally SleptSoFar() {
    return {g_sleepCalls.load(std::memory_order_relaxed),
            g_sleepMs.load(std::memory_order_relaxed)};
}

}  // namespace platform
