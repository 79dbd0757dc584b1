/*
 * Steps the frame loop: runFrame moves the virtual clock on, runs the live tickers phase by phase,
 * then the tasks posted under an earlier frame number. Tickers and tasks may add or remove others
 * while they run, so removal during a frame only marks entries, and the frame's end sweeps them
 * out.
 */
#include "platform/core/Runtime.h"

#include <algorithm>

#include "platform/core/Error.h"

namespace platform {

Runtime& Runtime::instance() {
    static Runtime r;
    return r;
}

Runtime::TickerId Runtime::addTicker(Phase phase, Ticker fn) {
    TickerId id = nextTicker_++;
    tickers_.push_back({id, phase, std::move(fn)});
    return id;
}

void Runtime::removeTicker(TickerId id) {
    for (auto& t : tickers_)
        if (t.id == id) t.alive = false;
    // Erasing during a frame would shift the entries runPhase is indexing, so a live one could be
    // skipped.
    if (!inFrame_)
        tickers_.erase(std::remove_if(tickers_.begin(), tickers_.end(), [](auto& t) { return !t.alive; }),
                       tickers_.end());
}

void Runtime::post(Task fn) { tasks_.push_back({frame_, std::move(fn)}); }

void Runtime::runPhase(Phase phase, double dtMs) {
    // Index loop: a ticker may add tickers while it runs.
    for (std::size_t i = 0; i < tickers_.size(); ++i) {
        if (!tickers_[i].alive || tickers_[i].phase != phase) continue;
        // A copy, as the ticker may add others and reallocate tickers_ while it runs.
        auto fn = tickers_[i].fn;
        guarded([&] { fn(dtMs); });
    }
}

void Runtime::runFrame(double dtMs) {
    if (inFrame_) return;  // a frame never runs inside another
    inFrame_ = true;
    ++frame_;
    nowMs_ += dtMs;
    runPhase(Phase::Input, dtMs);
    runPhase(Phase::Timers, dtMs);
    runPhase(Phase::Clips, dtMs);
    runPhase(Phase::EnterFrame, dtMs);
    runPhase(Phase::Completions, dtMs);
    // Tasks posted before this frame began; those posted now wait for the next one.
    std::vector<PostedTask> due;
    // A task posted during frame 5 carries 5, so it waits for frame 6; stable, to keep posting
    // order.
    auto split = std::stable_partition(tasks_.begin(), tasks_.end(),
                                       [&](const PostedTask& t) { return t.frame < frame_; });
    due.assign(std::make_move_iterator(tasks_.begin()), std::make_move_iterator(split));
    tasks_.erase(tasks_.begin(), split);
    for (auto& t : due) guarded([&] { t.fn(); });
    inFrame_ = false;
    tickers_.erase(std::remove_if(tickers_.begin(), tickers_.end(), [](auto& t) { return !t.alive; }),
                   tickers_.end());
}

void Runtime::advanceFrames(int n) {
    for (int i = 0; i < n; ++i) runFrame();
}

void Runtime::advanceMs(double ms) {
    // The slack absorbs rounding: at 30 fps, 100 ms takes three frames even if their sum lands
    // just under 100.
    double end = nowMs_ + ms - 1e-9;
    while (nowMs_ < end) runFrame();
}

std::uint64_t Runtime::entropySeed() {
    std::random_device source;
    return (static_cast<std::uint64_t>(source()) << 32) ^ source();
}

double Runtime::random() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
}

void Runtime::resetClock() {
    nowMs_ = 0;
    frame_ = 0;
    tasks_.clear();
}

}  // namespace platform
