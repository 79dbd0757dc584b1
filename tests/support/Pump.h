#pragma once
// Frames of the runtime for tests that wait on another thread (a local server, a decoder):
// pumpUntil runs frames until a condition holds or a real-time bail-out passes; pumpFor runs
// them for a short real while, for a reply that should not come.
#include <chrono>
#include <thread>

#include "platform/core/Runtime.h"

namespace support {

// Each frame advances the virtual clock by one frame; the limit only ends a test that would hang.
template <class Done>
bool pumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(4)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        platform::runtime().runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void pumpFor(std::chrono::milliseconds span) {
    pumpUntil([] { return false; }, span);
}

}  // namespace support
