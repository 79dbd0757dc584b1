#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/FramePacer.h"

using platform::FramePacer;

namespace {

// A wall clock that moves only by what frames cost and by the pacer's waits.
struct FakeWall {
    double now = 5000;
    bool inFlight = false;
    std::vector<double> waits;

    FramePacer pacer() {
        return FramePacer({[this] { return now; },
                           [this](double ms) {
                               waits.push_back(ms);
                               now += ms;
                           },
                           [this] { return inFlight; }});
    }
};

constexpr double kFrame = 1000.0 / 30;

}  // namespace

TEST(FramePacer, WhileARequestIsInFlightTheFrameClockNeverRunsAheadOfTheWallClock) {
    FakeWall wall;
    FramePacer pacer = wall.pacer();
    double virtualMs = 0;
    auto frame = [&](double wallCost) {
        virtualMs += kFrame;
        wall.now += wallCost;
        pacer.afterFrame(virtualMs);
    };

    for (int i = 0; i < 5; ++i) frame(1);
    EXPECT_TRUE(wall.waits.empty()) << "nothing in flight: frames as fast as they come";

    wall.inFlight = true;
    frame(1);  // the frame that sent the request: both clocks are measured from its end
    EXPECT_TRUE(wall.waits.empty());
    const double wallFrom = wall.now, virtualFrom = virtualMs;
    for (int i = 0; i < 10; ++i) {
        frame(1);
        EXPECT_NEAR(wall.now - wallFrom, virtualMs - virtualFrom, 1e-9) << "frame " << i;
    }
    ASSERT_EQ(wall.waits.size(), 10u);
    EXPECT_NEAR(wall.waits.back(), kFrame - 1, 1e-9);

    // A slow frame leaves the frame clock behind; the next ones run without waiting until it is level.
    wall.waits.clear();
    frame(100);
    frame(1);
    frame(1);
    EXPECT_TRUE(wall.waits.empty());
    frame(1);
    ASSERT_EQ(wall.waits.size(), 1u);
    EXPECT_NEAR(wall.now - wallFrom, virtualMs - virtualFrom, 1e-9);

    // The reply is in: fast again, and the next request is measured afresh.
    wall.inFlight = false;
    wall.waits.clear();
    for (int i = 0; i < 5; ++i) frame(1);
    wall.inFlight = true;
    frame(1);
    EXPECT_TRUE(wall.waits.empty());
    frame(1);
    ASSERT_EQ(wall.waits.size(), 1u);
    EXPECT_NEAR(wall.waits[0], kFrame - 1, 1e-9);
}

TEST(FramePacer, ATimeOutOnTheFrameClockOutlastsARequestThatAPhoneWouldHaveWaitedFor) {
    // A reply 2 s (wall) after the request against a 5 s time-out on the frame clock, with frames
    // that cost 2 ms: back to back they would pass 5 s of frames in 0.3 s.
    FakeWall wall;
    FramePacer pacer = wall.pacer();
    const double sentWall = wall.now;
    double virtualMs = 0;
    wall.inFlight = true;
    while (wall.now - sentWall < 2000 && virtualMs < 5000) {
        virtualMs += kFrame;
        wall.now += 2;
        pacer.afterFrame(virtualMs);
    }
    EXPECT_NEAR(virtualMs, 2000, kFrame);
}
