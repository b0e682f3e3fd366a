#include "platform/Sync.h"

#include <chrono>
#include <thread>

namespace platform {

void Sleep(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace platform
