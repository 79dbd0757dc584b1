/*
 * Runs one-shot functions after a delay: call() registers an object with the shared TimerLoop,
 * whose ticks add up frame time until the delay is reached. Killing marks the call done and drops
 * its function; compact() then takes it off the list, or leaves that to the end of the tick when
 * one is going on.
 */
#include "platform/tween/DelayedCall.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Error.h"
#include "platform/tween/TimerLoop.h"

namespace platform {
namespace {
// Frame times are sums of fractions (1000 / 30); a delay within this has elapsed.
constexpr double timeEpsilonMs = 1e-6;
}  // namespace

DelayedCall::DelayedCall(double seconds, std::function<void()> fn, TimerOwner owner, ListenerKey key)
    : fn_(std::move(fn)), owner_(std::move(owner)), key_(key), delayMs_(std::max(0.0, seconds * 1000)) {}

DelayedCallHandle DelayedCall::call(double seconds, std::function<void()> fn, TimerOwner owner,
                                    ListenerKey key) {
    if (!fn) throw std::invalid_argument("DelayedCall::call needs a function");
    DelayedCallHandle c(new DelayedCall(seconds, std::move(fn), std::move(owner), key));
    detail::TimerLoop::instance().add(c);
    return c;
}

void DelayedCall::killDelayedCallsTo(ListenerKey key) {
    if (key.empty()) return;
    for (const auto& c : detail::TimerLoop::instance().calls())
        if (c->key_ == key) c->kill();
    detail::TimerLoop::instance().compact();
}

void DelayedCall::killDelayedCallsOfId(const void* id) {
    if (id == nullptr) return;
    for (const auto& c : detail::TimerLoop::instance().calls())
        if (c->owner_.id() == id) c->kill();
    detail::TimerLoop::instance().compact();
}

void DelayedCall::killAll() {
    for (const auto& c : detail::TimerLoop::instance().calls()) c->kill();
    detail::TimerLoop::instance().compact();
}

// Ended calls can stay listed until the tick is over, so the list's size would count too many.
std::size_t DelayedCall::activeCount() {
    const auto& all = detail::TimerLoop::instance().calls();
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [](const auto& c) { return c->active(); }));
}

void DelayedCall::kill() {
    done_ = true;
    paused_ = false;
    fn_ = nullptr;
}

void DelayedCall::pause() {
    if (!done_) paused_ = true;
}

void DelayedCall::resume() { paused_ = false; }

bool DelayedCall::active() const { return !done_ && owner_.alive(); }

void DelayedCall::tick(double dtMs) {
    if (done_) return;
    // Holding the owner keeps it from being destroyed halfway through the callback.
    auto hold = owner_.lock();
    if (!hold) {
        kill();
        return;
    }
    if (paused_) return;
    elapsedMs_ += dtMs;
    // At 1000 / 30 ms a frame, a 0.1 s delay runs on the third tick even if the sum falls just
    // short of 100.
    if (elapsedMs_ < delayMs_ - timeEpsilonMs) return;
    done_ = true;
    // The function is moved out first, so a callback that kills its own call doesn't destroy the
    // function being run.
    auto fn = std::move(fn_);
    fn_ = nullptr;
    guarded(fn);
}

}  // namespace platform
