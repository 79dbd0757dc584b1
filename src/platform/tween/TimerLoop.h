#pragma once
#include <memory>
#include <vector>

namespace platform {
class Tween;
class DelayedCall;
}  // namespace platform

namespace platform::detail {

// The one Timers-phase ticker behind tweens and delayed calls, added on first use.
// Work made during a tick waits for the next frame; ended work is dropped after the tick.
class TimerLoop {
public:
    static TimerLoop& instance();

    void add(std::shared_ptr<Tween> tween) { tweens_.push_back(std::move(tween)); }
    void add(std::shared_ptr<DelayedCall> call) { calls_.push_back(std::move(call)); }
    const std::vector<std::shared_ptr<Tween>>& tweens() const { return tweens_; }
    const std::vector<std::shared_ptr<DelayedCall>>& calls() const { return calls_; }
    // Drops ended work now unless a tick is going on (it drops them when it ends).
    void compact();

private:
    TimerLoop();
    void tick(double dtMs);

    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<std::shared_ptr<DelayedCall>> calls_;
    bool ticking_ = false;
};

}  // namespace platform::detail
