#pragma once
#include <functional>
#include <stdexcept>
#include <memory>

#include "platform/core/EventDispatcher.h"
#include "platform/tween/TimerOwner.h"

namespace platform {

namespace detail {
class TimerLoop;
}

class DelayedCall;
using DelayedCallHandle = std::shared_ptr<DelayedCall>;

// Runs a function once after a delay of virtual time, in the Timers phase of the frame.
// A call made during a frame starts counting on the next one. With an owner, the call does
// nothing once the owner has gone. A key (owner pointer and tag, as for event listeners) names
// the function, so every pending call to it can be killed.
class DelayedCall : public std::enable_shared_from_this<DelayedCall> {
public:
    DelayedCall(const DelayedCall&) = delete;
    DelayedCall& operator=(const DelayedCall&) = delete;

    static DelayedCallHandle call(double seconds, std::function<void()> fn, TimerOwner owner = {},
                                  ListenerKey key = {});

    // obj->method() later, keyed by (obj, method). When obj is held by a shared_ptr, it is the
    // owner: the call does nothing once obj has gone.
    template <class T, class U>
    static DelayedCallHandle call(double seconds, U* obj, void (T::*method)()) {
        return call(seconds, [obj, method] { (obj->*method)(); }, ownerOf(obj), keyOf(obj, method));
    }

    // Every pending call with this key; an empty key matches nothing.
    static void killDelayedCallsTo(ListenerKey key);
    template <class T, class U>
    static void killDelayedCallsTo(const U* obj, void (T::*method)()) {
        killDelayedCallsTo(keyOf(obj, method));
    }
    // Every pending call owned by obj.
    template <class T>
    static void killDelayedCallsOf(const T* obj) {
        killDelayedCallsOfId(timerIdentity(obj));
    }
    // Every pending call (tests).
    static void killAll();
    // How many calls are still pending, paused ones included (tests).
    static std::size_t activeCount();

    void kill();
    // Paused time does not count towards the delay.
    void pause();
    void resume();
    bool paused() const { return paused_; }
    // Neither run, killed nor dropped.
    bool active() const;
    const ListenerKey& key() const { return key_; }

private:
    DelayedCall(double seconds, std::function<void()> fn, TimerOwner owner, ListenerKey key);

    // A member call must be able to tell when its object has gone, so the object has to be
    // held by a shared_ptr already (not called from its constructor).
    template <class U>
    static TimerOwner ownerOf(U* obj) {
        static_assert(requires { obj->weak_from_this(); },
                      "a delayed member call needs an object held by std::shared_ptr");
        auto weak = obj->weak_from_this();
        if (weak.expired()) throw std::logic_error("a delayed member call needs an object held by std::shared_ptr");
        return TimerOwner(weak);
    }
    template <class T, class U>
    static ListenerKey keyOf(const U* obj, void (T::*method)()) {
        return ListenerKey{timerIdentity(obj), memberTag(method)};
    }
    static void killDelayedCallsOfId(const void* id);

    friend class detail::TimerLoop;
    void tick(double dtMs);

    std::function<void()> fn_;
    TimerOwner owner_;
    ListenerKey key_;
    double delayMs_;
    double elapsedMs_ = 0;
    bool done_ = false;
    bool paused_ = false;
};

}  // namespace platform
