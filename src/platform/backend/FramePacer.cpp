/*
 * Compares elapsed virtual time with elapsed wall time after each frame and sleeps off the lead,
 * using clocks passed in as functions.
 */
#include "platform/backend/FramePacer.h"

#include <chrono>
#include <thread>

#include "platform/net/Http.h"

namespace platform {

FramePacer FramePacer::wallClock() {
    return FramePacer({[] {
                           using namespace std::chrono;
                           return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
                       },
                       [](double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); },
                       [] { return Http::pendingCount() > 0; }});
}

void FramePacer::afterFrame(double virtualMs) {
    if (!clocks_.requestsInFlight()) {
        anchor_.reset();
        return;
    }
    if (!anchor_) {
        anchor_ = Anchor{clocks_.wallMs(), virtualMs};
        return;
    }
    // With the anchor at wall 1000, virtual 500, a frame ending at virtual 600, wall 1040 is 100 -
    // 40 = 60 ms ahead.
    const double ahead = (virtualMs - anchor_->virtualMs) - (clocks_.wallMs() - anchor_->wallMs);
    if (ahead > 0) clocks_.sleep(ahead);
}

}  // namespace platform
