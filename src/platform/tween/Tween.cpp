/*
 * Moves a tween from Waiting through Running to Done. Creation registers it with the shared
 * TimerLoop, whose ticks add time; after the delay, begin() reads the start values and takes over
 * same-named tracks from running tweens of the same target, then each tick writes eased values. It
 * leaves through complete(), which writes final values and runs callbacks, or through end(), which
 * does neither. Callbacks may end or finish the tween that is calling them, so release() waits
 * until the last busy scope closes.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Error.h"
#include "platform/tween/TimerLoop.h"

namespace platform {
namespace {
// Frame times are sums of fractions (1000 / 30); a boundary within this is reached.
constexpr double timeEpsilonMs = 1e-6;
}  // namespace

Tween::BusyScope::~BusyScope() {
    // Scopes nest when a callback calls finish() during a tick; the inner one leaves the count at
    // 1, and the outer one releases.
    if (--t_.busy_ == 0 && t_.state_ == State::Done) t_.release();
}

// An empty ease falls back to quadOut, negative times become 0, and a repeat below -1 counts as
// -1, forever.
Tween::Tween(TimerOwner owner, double seconds, std::vector<TweenProperty> props, TweenOptions options)
    : owner_(std::move(owner)),
      ease_(options.ease ? std::move(options.ease) : Ease(ease::quadOut)),
      onUpdate_(std::move(options.onUpdate)),
      onComplete_(std::move(options.onComplete)),
      durationMs_(std::max(0.0, seconds * 1000)),
      delayMs_(std::max(0.0, options.delay * 1000)),
      repeat_(std::max(-1, options.repeat)),
      yoyo_(options.yoyo),
      relative_(options.relative) {
    tracks_.reserve(props.size());
    for (auto& p : props) tracks_.push_back({std::move(p.name), std::move(p.access), p.value});
}

TweenHandle Tween::launch(TimerOwner owner, double seconds, std::vector<TweenProperty> props,
                          TweenOptions options) {
    TweenHandle tween(new Tween(std::move(owner), seconds, std::move(props), std::move(options)));
    detail::TimerLoop::instance().add(tween);
    return tween;
}

TweenHandle Tween::toProperties(TimerOwner target, double seconds, std::vector<TweenProperty> props,
                                TweenOptions options) {
    // Checked before launch, so a bad property throws without leaving a tween in the loop.
    for (const auto& p : props)
        if (!p.access.get || !p.access.set)
            throw std::invalid_argument("tween property " + p.name + " needs a getter and a setter");
    return launch(std::move(target), seconds, std::move(props), std::move(options));
}

TweenHandle Tween::value(TimerOwner owner, double from, double to, double seconds,
                         std::function<void(double)> setter, TweenOptions options) {
    if (!setter) throw std::invalid_argument("Tween::value needs a setter");
    std::vector<TweenProperty> props;
    // The getter hands begin() the fixed `from`, and the empty name keeps other tweens from taking
    // the track over. With relative set, from 4 and to 10 end at 14.
    props.push_back({"", {[from] { return from; }, std::move(setter)}, to});
    return launch(std::move(owner), seconds, std::move(props), std::move(options));
}

void Tween::killTweensOfId(const void* id) {
    if (id == nullptr) return;
    // end() leaves the list itself alone, so looping over it here is fine; compact() does the
    // erasing afterwards.
    for (const auto& t : detail::TimerLoop::instance().tweens())
        if (t->owner_.id() == id) t->end();
    detail::TimerLoop::instance().compact();
}

bool Tween::isTweeningId(const void* id) {
    if (id == nullptr) return false;
    // An ended tween can still be listed during a tick, so a matching id alone is not enough.
    for (const auto& t : detail::TimerLoop::instance().tweens())
        if (t->owner_.id() == id && t->active()) return true;
    return false;
}

void Tween::killAll() {
    for (const auto& t : detail::TimerLoop::instance().tweens()) t->end();
    detail::TimerLoop::instance().compact();
}

std::size_t Tween::activeCount() {
    const auto& all = detail::TimerLoop::instance().tweens();
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [](const auto& t) { return t->active(); }));
}

void Tween::pause() {
    if (state_ != State::Done) paused_ = true;
}

void Tween::resume() { paused_ = false; }

void Tween::kill() { end(); }

bool Tween::active() const { return state_ != State::Done && owner_.alive(); }

void Tween::finish(bool runCompletion) {
    if (state_ == State::Done) return;
    // Declared before the busy scope so that it is destroyed after it: the scope's destructor
    // still touches the tween, even if a callback dropped the last other handle.
    auto self = shared_from_this();
    BusyScope busy(*this);
    auto hold = owner_.lock();
    if (!hold) {
        end();
        return;
    }
    // Finishing during the delay still needs start values, for relative ends and for a yoyo that
    // finishes at its start.
    if (state_ == State::Waiting) begin();
    complete(runCompletion);
}

void Tween::tick(double dtMs) {
    if (state_ == State::Done) return;
    auto self = shared_from_this();
    BusyScope busy(*this);
    auto hold = owner_.lock();
    if (!hold) {
        end();
        return;
    }
    // Tested after the owner, so a paused tween whose owner has gone still ends.
    if (paused_) return;
    elapsedMs_ += dtMs;
    if (state_ == State::Waiting) {
        if (elapsedMs_ < delayMs_ - timeEpsilonMs) return;
        begin();
        if (state_ == State::Done) return;  // a getter ended it
    }
    // Time past the delay counts towards the first cycle: a 100 ms delay with 110 ms elapsed
    // starts 10 ms in.
    double localMs = elapsedMs_ - delayMs_;
    // A zero duration completes here even when repeating forever, which also keeps the division
    // below from dividing by zero. With 500 ms and repeat 2, the end is at 1500 ms.
    if (durationMs_ <= 0 || (repeat_ >= 0 && localMs >= durationMs_ * (repeat_ + 1) - timeEpsilonMs)) {
        complete(true);
        return;
    }
    double cycles = localMs / durationMs_;
    double cycle = std::floor(cycles);
    double t = std::clamp(cycles - cycle, 0.0, 1.0);
    // Odd cycles run backwards: 800 ms into 500 ms cycles is 1.6, so cycle 1 with t = 0.6, and the
    // ease gets 0.4.
    bool backwards = yoyo_ && std::fmod(cycle, 2.0) == 1.0;
    progress_ = t;
    double eased = 0;
    guarded([&] { eased = ease_(backwards ? 1 - t : t); });
    apply(eased);
    // A setter may have ended the tween during apply(), hence the second look at the state.
    if (onUpdate_ && state_ != State::Done) guarded(onUpdate_);
}

void Tween::begin() {
    state_ = State::Running;
    for (auto& tr : tracks_) {
        // Read now rather than at creation, so changes made to the target during the delay count.
        // A start of 50 with value 20 ends at 70 when relative, otherwise at 20.
        guarded([&] { tr.start = tr.access.get(); });
        tr.end = relative_ ? tr.start + tr.value : tr.value;
    }
    takeOver();
}

void Tween::takeOver() {
    const void* id = owner_.id();
    if (id == nullptr) return;
    for (const auto& other : detail::TimerLoop::instance().tweens()) {
        // Waiting tweens keep their tracks; they do their own takeover when they begin, so the
        // latest to start wins.
        if (other.get() == this || other->state_ != State::Running || other->owner_.id() != id) continue;
        bool anyLeft = false;
        bool taken = false;
        for (auto& theirs : other->tracks_) {
            if (!theirs.alive) continue;
            bool mine = !theirs.name.empty() &&
                        std::any_of(tracks_.begin(), tracks_.end(),
                                    [&](const Track& t) { return t.name == theirs.name; });
            if (mine) {
                // Flagged rather than erased, since the other tween may be in the middle of
                // looping over its tracks.
                theirs.alive = false;
                taken = true;
            } else {
                anyLeft = true;
            }
        }
        // A tween of x and y that loses x carries on with y; one that loses its last live track
        // ends without onComplete.
        if (taken && !anyLeft) other->end();
    }
}

void Tween::apply(double eased) {
    for (auto& tr : tracks_) {
        // A setter can end the tween, and the remaining tracks then keep their current values.
        if (!tr.alive || state_ == State::Done) continue;
        // Progress may leave [0, 1]: from 100 to 200, an eased 1.1 writes 210.
        double v = tr.start + (tr.end - tr.start) * eased;
        guarded([&] { tr.access.set(v); });
    }
}

// With repeat 1 the second and last cycle runs back to the start. An endless yoyo has no last
// cycle, so finish() sends it to the end values.
bool Tween::endsAtStart() const { return yoyo_ && repeat_ >= 0 && repeat_ % 2 == 1; }

void Tween::applyFinal() {
    bool atStart = endsAtStart();
    // Writes the stored values without the ease, so rounding can't leave the target slightly off.
    // The state is already Done here, so unlike apply() this loop can't stop on it.
    for (auto& tr : tracks_) {
        if (!tr.alive) continue;
        double v = atStart ? tr.start : tr.end;
        guarded([&] { tr.access.set(v); });
    }
}

void Tween::complete(bool runCompletion) {
    // Ended before any callback runs, so a callback that kills or finishes it changes nothing.
    state_ = State::Done;
    progress_ = 1;
    applyFinal();
    // The callbacks stay in place until the busy scope ends: one of them may be running now.
    if (onUpdate_) guarded(onUpdate_);
    // Runs after the final values and the last onUpdate, so it sees the target at rest. Callers
    // must hold a BusyScope, or a kill from inside would destroy the running function.
    if (runCompletion && onComplete_) guarded(onComplete_);
}

void Tween::end() {
    state_ = State::Done;
    paused_ = false;
    // While busy, the scope's destructor does this instead.
    if (busy_ == 0) release();
}

void Tween::release() {
    // Nothing the callbacks or accessors capture outlives the tween's work.
    tracks_.clear();
    onUpdate_ = nullptr;
    onComplete_ = nullptr;
    ease_ = nullptr;
}

}  // namespace platform
