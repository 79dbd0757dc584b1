#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace platform {

// The one frame loop. Every frame runs these phases, in this order:
//   1. Input        pointer events the backend queued (hit test, dispatch), then device notices
//                   (keys, focus, closing)
//   2. Timers       tweens, then delayed calls, each stepped by the frame's time
//   3. Clips        every animation clip on the stage advances one frame, all at this point and in
//                   display order (a parent before the clips it holds, lower children before
//                   higher); entering a frame plays its sounds, then runs its script
//   4. EnterFrame   the enterFrame event, to each listener in the order it began listening; all
//                   of them see every clip already on its new frame
//   5. Completions  the services' pollers (HTTP replies, sound ends, store writes), then the
//                   tasks posted before this frame began
// Within a phase, hooks run in the order they were added. The backend draws the stage once the
// frame is over (AppHost::frame); nothing runs between a frame's end and its drawing.
//
// Time is virtual: now() moves only by the frame steps. The window backend steps by real elapsed
// time, tests by exact amounts. A headless run steps one frame's time per frame as fast as it can,
// except while a network request is in flight: then each frame waits until the wall clock has
// caught up with now(), as on a phone, so a time-out kept on this clock (a delayed call) lasts at
// least as long in real time as it would on a phone (see FramePacer).
class Runtime {
public:
    enum class Phase { Input, Timers, Clips, EnterFrame, Completions };
    using Ticker = std::function<void(double dtMs)>;
    using Task = std::function<void()>;
    using TickerId = std::uint64_t;

    static Runtime& instance();

    // Milliseconds of virtual time since start (the game's millisecond clock).
    double now() const { return nowMs_; }
    // Whole milliseconds, as the phone runtime's timer gives them.
    std::int64_t getTimer() const { return static_cast<std::int64_t>(nowMs_); }
    std::uint64_t frameCount() const { return frame_; }
    bool inFrame() const { return inFrame_; }

    int frameRate() const { return frameRate_; }
    void setFrameRate(int fps) { frameRate_ = fps > 0 ? fps : 30; }
    double frameDurationMs() const { return 1000.0 / frameRate_; }

    // A hook that runs every frame in the given phase, in the order added.
    TickerId addTicker(Phase phase, Ticker fn);
    void removeTicker(TickerId id);

    // Runs fn in the completions phase of a later frame: never inside the call that posts it.
    void post(Task fn);

    // Runs one frame of dtMs. Used by the backends and by tests.
    void runFrame(double dtMs);
    void runFrame() { runFrame(frameDurationMs()); }
    void advanceFrames(int n);
    // Runs whole frames until at least ms of time has passed.
    void advanceMs(double ms);

    // Seedable random source in [0, 1). Its built-in seed is fixed, for tests; a start of the
    // app seeds it afresh (see entropySeed) unless asked for a fixed seed.
    double random();
    void seedRandom(std::uint64_t seed) { rng_.seed(seed); }
    // A seed from the system's entropy source, different at every call.
    static std::uint64_t entropySeed();

    // Back to time 0 with no pending tasks (tests). Tickers stay: services register once.
    void resetClock();

private:
    struct TickerEntry {
        TickerId id;
        Phase phase;
        Ticker fn;
        bool alive = true;
    };
    struct PostedTask {
        std::uint64_t frame;
        Task fn;
    };
    void runPhase(Phase phase, double dtMs);

    double nowMs_ = 0;
    std::uint64_t frame_ = 0;
    bool inFrame_ = false;
    int frameRate_ = 30;
    TickerId nextTicker_ = 1;
    std::vector<TickerEntry> tickers_;
    std::vector<PostedTask> tasks_;
    std::mt19937_64 rng_{20270101};
};

inline Runtime& runtime() { return Runtime::instance(); }

}  // namespace platform
