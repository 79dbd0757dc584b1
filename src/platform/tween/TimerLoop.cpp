#include "platform/tween/TimerLoop.h"

#include <algorithm>

#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"

namespace platform::detail {

TimerLoop& TimerLoop::instance() {
    static TimerLoop loop;
    return loop;
}

TimerLoop::TimerLoop() {
    runtime().addTicker(Runtime::Phase::Timers, [](double dtMs) { instance().tick(dtMs); });
}

void TimerLoop::tick(double dtMs) {
    ticking_ = true;
    // Counted before anything runs: work a callback makes now starts on the next frame.
    // Nothing is erased during the tick, so the indices stay valid.
    const std::size_t tweenCount = tweens_.size();
    const std::size_t callCount = calls_.size();
    for (std::size_t i = 0; i < tweenCount; ++i) {
        auto tween = tweens_[i];
        guarded([&] { tween->tick(dtMs); });
    }
    for (std::size_t i = 0; i < callCount; ++i) {
        auto call = calls_[i];
        guarded([&] { call->tick(dtMs); });
    }
    ticking_ = false;
    compact();
}

void TimerLoop::compact() {
    if (ticking_) return;
    // Work whose owner has gone ends here, so a handle kept elsewhere no longer holds its callbacks.
    std::erase_if(tweens_, [](const auto& t) {
        if (t->active()) return false;
        t->end();
        return true;
    });
    std::erase_if(calls_, [](const auto& c) {
        if (c->active()) return false;
        c->kill();
        return true;
    });
}

}  // namespace platform::detail
