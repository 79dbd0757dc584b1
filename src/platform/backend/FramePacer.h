#pragma once
#include <functional>
#include <optional>
#include <utility>

namespace platform {

// Keeps a headless run at a phone's pace while the network is in use. Headless frames run back to
// back, each one frame of virtual time, so without this a run would pass a 5 s time-out on the
// frame clock long before a request running in real time could have been answered. While a
// request is in flight the virtual clock never runs ahead of the wall clock, both measured from
// the end of the first frame that found a request in flight: a frame that ends ahead waits until
// the wall clock catches up; after slow frames the next ones run without waiting until the
// virtual clock is level again. With nothing in flight the run goes as fast as it can again.
class FramePacer {
public:
    struct Clocks {
        std::function<double()> wallMs;         // a steady clock, in milliseconds
        std::function<void(double ms)> sleep;   // waits about that long
        std::function<bool()> requestsInFlight;
    };

    explicit FramePacer(Clocks clocks) : clocks_(std::move(clocks)) {}
    // The real ones: the steady clock, a thread sleep and the HTTP service's pending requests.
    static FramePacer wallClock();

    // After each frame, given the virtual time (Runtime::now) it ended at.
    void afterFrame(double virtualMs);

private:
    struct Anchor {
        double wallMs;
        double virtualMs;
    };
    Clocks clocks_;
    std::optional<Anchor> anchor_;
};

}  // namespace platform
