/*
 * Checks one-shot delayed calls on the fixture's virtual clock, where time passes when a test runs
 * a frame. A test schedules calls, runs frames of usually 100 ms, and looks at counters or logs
 * that the callbacks wrote. In between, calls are killed by handle, key or owner, paused, or left
 * without their owner. The fixture resets the runtime around every test and compares the collected
 * errors with the expected number, so a test that provokes an error has to announce it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/tween/TimerFixture.h"

namespace {
using platform::DelayedCall;
using platform::DelayedCallHandle;
using platform::ListenerKey;

class DelayedCallTest : public tweentest::TimerTest {
protected:
    // The 1-based frame in which a call of `seconds` fires, with frames of frameMs.
    static int firingFrame(double seconds, double frameMs) {
        int calls = 0;
        int firedAt = 0;
        DelayedCall::call(seconds, [&] { ++calls; });
        // Goes on through all 100 frames after the call has fired, so a second firing would show
        // up in the count below.
        for (int i = 1; i <= 100; ++i) {
            platform::runtime().runFrame(frameMs);
            if (calls > 0 && firedAt == 0) firedAt = i;
        }
        EXPECT_EQ(calls, 1);
        return firedAt;
    }
};

// A call fires in the first frame whose total time reaches its delay: 0.25 s with 100 ms frames
// means frame 3, at 300 ms. Fifteen frames of 33.3 ms may sum to a hair under 500 ms, and must not
// slip to frame 16. A delay of 0 still waits for the next frame.
TEST_F(DelayedCallTest, FiresOnceInTheRightFrame) {
    struct Case {
        double seconds;
        double frameMs;
        int frame;
    };
    const std::vector<Case> cases = {
        {0.5, 100, 5},
        {0.5, 1000.0 / 30, 15},  // frame times that do not add up exactly
        {1.0, 1000.0 / 30, 30},
        {0.25, 100, 3},
        {0, 100, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s in frames of " + std::to_string(c.frameMs) + " ms");
        EXPECT_EQ(firingFrame(c.seconds, c.frameMs), c.frame);
    }
}

TEST_F(DelayedCallTest, KillStopsIt) {
    int calls = 0;
    auto c = DelayedCall::call(0.3, [&] { ++calls; });
    frames(2);
    EXPECT_TRUE(c->active());
    c->kill();
    EXPECT_FALSE(c->active());
    frames(5);
    EXPECT_EQ(calls, 0);
}

// A key is a pointer plus a number, and both must match: "other" has the same pointer and survives
// because its number differs. The two survivors are due in the same frame and run in the order
// they were made.
TEST_F(DelayedCallTest, KillDelayedCallsToKillsEveryCallWithThatKey) {
    int owner = 0;
    ListenerKey retry{&owner, 1};
    ListenerKey other{&owner, 2};
    std::vector<std::string> log;
    DelayedCall::call(0.2, [&] { log.push_back("retry1"); }, {}, retry);
    DelayedCall::call(0.4, [&] { log.push_back("retry2"); }, {}, retry);
    DelayedCall::call(0.2, [&] { log.push_back("other"); }, {}, other);
    DelayedCall::call(0.2, [&] { log.push_back("unkeyed"); });
    DelayedCall::killDelayedCallsTo(retry);
    DelayedCall::killDelayedCallsTo(ListenerKey{});  // empty key: matches nothing
    // 500 ms, past the longest delay of 0.4 s, so a call that escaped the kill would have been
    // logged.
    frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"other", "unkeyed"}));
}

// Target for member calls; the counters show which method ran on which object.
struct Screen : platform::EventDispatcher {
    int timeouts = 0;
    int ticks = 0;
    void onTimeout() { ++timeouts; }
    void onTick() { ++ticks; }
};

TEST_F(DelayedCallTest, MemberCallsAreKeyedByObjectAndMethod) {
    auto screen = std::make_shared<Screen>();
    auto again = std::make_shared<Screen>();
    DelayedCall::call(0.1, screen.get(), &Screen::onTimeout);
    DelayedCall::call(0.3, screen.get(), &Screen::onTimeout);
    DelayedCall::call(0.1, screen.get(), &Screen::onTick);
    DelayedCall::call(0.1, again.get(), &Screen::onTimeout);
    // Takes out both timeouts of this object, whatever their delay, but neither its tick nor the
    // same method on the other object.
    DelayedCall::killDelayedCallsTo(screen.get(), &Screen::onTimeout);
    frames(5);
    EXPECT_EQ(screen->timeouts, 0);
    EXPECT_EQ(screen->ticks, 1);
    EXPECT_EQ(again->timeouts, 1);
}

TEST_F(DelayedCallTest, MemberCallToAGoneObjectDoesNothing) {
    auto screen = tweentest::ownAllocation<Screen>();
    auto c = DelayedCall::call(0.2, screen.get(), &Screen::onTimeout);
    frame();
    screen.reset();  // the call holds a plain pointer: calling it now would be a use after free
    // No frame has run since the object went, so the handle must notice the loss by itself.
    EXPECT_FALSE(c->active());
    frames(5);
}

TEST_F(DelayedCallTest, CallWithAGoneOwnerDoesNothing) {
    auto owner = std::make_shared<int>(0);
    int calls = 0;
    auto c = DelayedCall::call(0.2, [&] { ++calls; }, owner);
    // Drops the last reference: the pending call must not keep its owner alive, or it would still
    // fire.
    owner.reset();
    frames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(c->active());
}

TEST_F(DelayedCallTest, KillDelayedCallsOfKillsEveryCallOfThatOwner) {
    auto screen = std::make_shared<Screen>();
    auto other = std::make_shared<Screen>();
    int calls = 0;
    DelayedCall::call(0.1, [&] { ++calls; }, screen);
    DelayedCall::call(0.1, screen.get(), &Screen::onTick);
    DelayedCall::call(0.1, other.get(), &Screen::onTick);
    // Matches by object alone, so it finds both the lambda that was given the object as owner and
    // the member call.
    DelayedCall::killDelayedCallsOf(screen.get());
    frames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(screen->ticks, 0);
    EXPECT_EQ(other->ticks, 1);
}

TEST_F(DelayedCallTest, ActiveCountHoldsPendingAndPausedCallsOnly) {
    auto owner = std::make_shared<int>(0);
    EXPECT_EQ(DelayedCall::activeCount(), 0u);
    auto soon = DelayedCall::call(0.1, [] {});
    auto paused = DelayedCall::call(0.1, [] {});
    auto killed = DelayedCall::call(0.1, [] {});
    DelayedCall::call(0.1, [] {}, owner);
    paused->pause();
    EXPECT_EQ(DelayedCall::activeCount(), 4u);
    killed->kill();
    owner.reset();
    // Of four calls, the killed one and the one whose owner has gone drop out at once, without a
    // frame in between; the pending and the paused one remain.
    EXPECT_EQ(DelayedCall::activeCount(), 2u);
    frames(3);
    EXPECT_EQ(DelayedCall::activeCount(), 1u);  // the paused one waits
    paused->resume();
    frames(3);
    EXPECT_EQ(DelayedCall::activeCount(), 0u);
}

// One frame before the pause and two after it make up the 300 ms; the ten paused frames add
// nothing.
TEST_F(DelayedCallTest, PausedTimeDoesNotCount) {
    int calls = 0;
    auto c = DelayedCall::call(0.3, [&] { ++calls; });
    frame();
    c->pause();
    EXPECT_TRUE(c->paused());
    frames(10);
    EXPECT_EQ(calls, 0);
    c->resume();
    frame();
    EXPECT_EQ(calls, 0);
    frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCallTest, CallMadeDuringATickStartsCountingOnTheNextFrame) {
    std::vector<std::uint64_t> firedIn;
    DelayedCall::call(0.1, [&] {
        firedIn.push_back(platform::runtime().frameCount());
        DelayedCall::call(0, [&] { firedIn.push_back(platform::runtime().frameCount()); });
        DelayedCall::call(0.2, [&] { firedIn.push_back(platform::runtime().frameCount()); });
    });
    frames(5);
    // The outer call fires in frame 1. The new calls get no time from that frame, so the one with
    // delay 0 runs in frame 2 and the one with 0.2 s, counting frames 2 and 3, runs in frame 3.
    EXPECT_EQ(firedIn, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(DelayedCallTest, CallMayKillCallsDueInTheSameFrame) {
    int owner = 0;
    ListenerKey key{&owner, 9};
    int later = 0;
    DelayedCallHandle self;
    // The lambda captures self by reference and runs in a later frame, when the handle has been
    // assigned.
    self = DelayedCall::call(0.1, [&] {
        DelayedCall::killDelayedCallsTo(key);
        self->kill();  // already run: harmless
    });
    DelayedCall::call(0.1, [&] { ++later; }, {}, key);
    frames(3);
    // Both calls were due in frame 1. The first one killed the second before its turn, so the
    // runtime must check again before running each call.
    EXPECT_EQ(later, 0);
}

TEST_F(DelayedCallTest, ThrowingCallIsReportedAndOthersStillRun) {
    int calls = 0;
    DelayedCall::call(0.1, [] { throw std::runtime_error("late boom"); });
    DelayedCall::call(0.1, [&] { ++calls; });
    frame();
    EXPECT_EQ(calls, 1);
    // ASSERT, because the next line indexes the vector and must not run when it is empty.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "late boom");
    // The fixture compares this with the collected errors on teardown and would fail the test if
    // it stayed 0.
    expectedErrors = 1;
}

TEST_F(DelayedCallTest, CallMayStartATweenThatMovesFromTheNextFrame) {
    auto box = std::make_shared<tweentest::Box>();
    DelayedCall::call(0.1, [&] { platform::Tween::to(box, 1.0, {{"x", 100}}, {.ease = platform::ease::linear}); });
    frame();
    EXPECT_EQ(box->x, 0);
    frame();
    // One 100 ms frame of a linear 1 s tween to 100 gives 10; the frame that started the tween
    // gave it no time.
    EXPECT_DOUBLE_EQ(box->x, 10);
}

}  // namespace

TEST_F(DelayedCallTest, AMemberCallOnAnObjectNotHeldBySharedPtrIsRefused) {
    // Such a call could not tell when its object has gone.
    Screen onTheStack;
    EXPECT_THROW(DelayedCall::call(0.1, &onTheStack, &Screen::onTick), std::logic_error);
    platform::runtime().advanceFrames(5);
    EXPECT_EQ(onTheStack.ticks, 0);
}
