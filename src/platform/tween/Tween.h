#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween/Ease.h"
#include "platform/tween/TimerOwner.h"

namespace platform {

namespace detail {
class TimerLoop;
}

// How to read and write one number on a target. The tween only calls these while it holds the
// target, so they may capture a plain pointer to it.
struct TweenAccessor {
    std::function<double()> get;
    std::function<void(double)> set;
};

// One number a tween animates. The name identifies it on its target: a tween that starts on
// the same name of the same target takes it over. An empty name is never taken over.
struct TweenProperty {
    std::string name;
    TweenAccessor access;
    double value = 0;  // where it goes, or the change from the start when relative
};

// A named end value, resolved on the target by tweenAccessor(target, name).
struct TweenValue {
    std::string name;
    double value = 0;
};

struct TweenOptions {
    Ease ease = platform::ease::quadOut;
    double delay = 0;  // seconds before it starts; start values are read when it does
    std::function<void()> onUpdate = nullptr;
    std::function<void()> onComplete = nullptr;
    int repeat = 0;  // extra cycles after the first; -1 repeats forever
    bool yoyo = false;  // every other cycle runs back to the start
    bool relative = false;  // values are changes from the start values
};

class Tween;
using TweenHandle = std::shared_ptr<Tween>;

// Animates numbers on a target over virtual time, ticking in the Timers phase of the frame.
// A tween made during a frame first moves on the next one. The target is held weakly: once it
// has gone the tween does nothing and is dropped without callbacks.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Named properties; a target type opts in with a function found by argument-dependent
    // lookup, TweenAccessor tweenAccessor(T&, std::string_view), that gives an empty accessor
    // for an unknown name (see DisplayTween.h). Throws std::invalid_argument for a null target
    // or an unknown name.
    template <class T>
    static TweenHandle to(const std::shared_ptr<T>& target, double seconds, std::vector<TweenValue> values,
                          TweenOptions options = {}) {
        if (!target) throw std::invalid_argument("Tween::to needs a target");
        std::vector<TweenProperty> props;
        props.reserve(values.size());
        for (auto& v : values) {
            TweenAccessor access = tweenAccessor(*target, std::string_view(v.name));
            if (!access.get || !access.set) throw std::invalid_argument("no tween property named " + v.name);
            props.push_back({std::move(v.name), std::move(access), v.value});
        }
        return toProperties(target, seconds, std::move(props), std::move(options));
    }

    // Properties given by their accessors, on any target.
    static TweenHandle toProperties(TimerOwner target, double seconds, std::vector<TweenProperty> props,
                                    TweenOptions options = {});

    // One custom number (a volume, a counter) from `from` to `to`, written through setter while
    // owner lives. With options.relative, `to` is the change from `from`.
    static TweenHandle value(TimerOwner owner, double from, double to, double seconds,
                             std::function<void(double)> setter, TweenOptions options = {});

    template <class T>
    static void killTweensOf(const std::shared_ptr<T>& target) {
        killTweensOfId(timerIdentity(target.get()));
    }
    template <class T>
    static void killTweensOf(const T* target) {
        killTweensOfId(timerIdentity(target));
    }
    template <class T>
    static bool isTweening(const std::shared_ptr<T>& target) {
        return isTweeningId(timerIdentity(target.get()));
    }
    template <class T>
    static bool isTweening(const T* target) {
        return isTweeningId(timerIdentity(target));
    }
    // Every tween, without completion (tests).
    static void killAll();
    // How many tweens are still active, paused ones included (tests).
    static std::size_t activeCount();

    void pause();
    void resume();
    bool paused() const { return paused_; }
    // Stops where it is; no completion.
    void kill();
    // Jumps to the end values (where the last cycle ends), then onUpdate and, if asked,
    // onComplete. Does nothing once the tween has ended.
    void finish(bool runCompletion = true);
    // Linear time through the current cycle, in [0, 1]: 0 during the delay, 1 once completed;
    // paused time does not count.
    double progress() const { return progress_; }
    // Not yet completed, killed or dropped; a paused tween is still active.
    bool active() const;

private:
    enum class State { Waiting, Running, Done };
    struct Track {
        std::string name;
        TweenAccessor access;
        double value = 0;
        double start = 0;
        double end = 0;
        bool alive = true;  // false once another tween has taken it over
    };
    // Marks the tween busy while its callbacks or accessors run: ending it then leaves its
    // state in place until they return.
    class BusyScope {
    public:
        explicit BusyScope(Tween& t) : t_(t) { ++t_.busy_; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        ~BusyScope();

    private:
        Tween& t_;
    };

    Tween(TimerOwner owner, double seconds, std::vector<TweenProperty> props, TweenOptions options);
    static TweenHandle launch(TimerOwner owner, double seconds, std::vector<TweenProperty> props,
                              TweenOptions options);
    static void killTweensOfId(const void* id);
    static bool isTweeningId(const void* id);

    friend class detail::TimerLoop;
    void tick(double dtMs);
    void begin();
    void takeOver();
    void apply(double easedProgress);
    void applyFinal();
    void complete(bool runCompletion);
    void end();
    void release();
    bool endsAtStart() const;

    TimerOwner owner_;
    std::vector<Track> tracks_;
    Ease ease_;
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;
    double durationMs_;
    double delayMs_;
    int repeat_;
    bool yoyo_;
    bool relative_;

    State state_ = State::Waiting;
    bool paused_ = false;
    int busy_ = 0;
    double elapsedMs_ = 0;  // since creation, paused time excluded
    double progress_ = 0;
};

}  // namespace platform
