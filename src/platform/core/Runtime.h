#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace platform {

// The one frame loop. A frame runs its phases in this order: input, timers (tweens and delayed
// calls), enterFrame, completions (services' pollers, then posted tasks), render.
// Time is virtual: the backend advances it by real elapsed time, tests by exact amounts.
class Runtime {
public:
    enum class Phase { Input, Timers, EnterFrame, Completions, Render };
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
