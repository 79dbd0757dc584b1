/*
 * Drives tweens with a hand-moved clock and compares the moved fields with values worked out by
 * hand. A typical test makes a Box, starts a tween on it, steps the clock by frames and then reads
 * the Box, the handle and counters raised by the callbacks. A plain frame() is 100 ms, so a tween
 * of one second takes ten, and linear progress can be read off the number of frames. Nothing moves
 * between those steps, so the number and order of frame calls are part of each expectation. Later
 * tests turn to what happens when tweens compete for a property, when targets disappear, and when
 * callbacks kill, finish or create tweens in the middle of a tick.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tween/TimerFixture.h"

namespace {
using platform::Tween;
using platform::TweenHandle;
using platform::TweenOptions;
using tweentest::Box;
namespace ease = platform::ease;

class TweenTest : public tweentest::TimerTest {};

TEST_F(TweenTest, ReachesExactEndValuesAndCompletesOnce) {
    auto box = std::make_shared<Box>();
    int completed = 0;
    int updates = 0;
    // 0.7 s is no whole number of 30 fps frames: the last frame overshoots and must land exactly.
    auto t = Tween::to(box, 0.7, {{"x", 100}, {"alpha", 0}},
                       {.onUpdate = [&] { ++updates; }, .onComplete = [&] { ++completed; }});
    // At 300 of 700 ms the value must lie strictly between start and end. The next 400 ms reach
    // the full duration, where the end values are compared exactly, with no tolerance.
    platform::runtime().advanceMs(300);
    EXPECT_GT(box->x, 0);
    EXPECT_LT(box->x, 100);
    EXPECT_TRUE(t->active());
    EXPECT_EQ(completed, 0);
    platform::runtime().advanceMs(400);
    EXPECT_EQ(box->x, 100);
    EXPECT_EQ(box->alpha, 0);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t->active());
    EXPECT_EQ(t->progress(), 1);
    int updatesAtEnd = updates;
    // Writing x by hand after the end shows that the tween has let go: ten more frames must
    // neither restore 100 nor raise either counter.
    box->x = 5;
    platform::runtime().advanceFrames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updates, updatesAtEnd);
    EXPECT_EQ(box->x, 5);
}

TEST_F(TweenTest, DefaultEaseIsQuadraticOut) {
    auto box = std::make_shared<Box>();
    Tween::to(box, 1.0, {{"x", 100}});
    // Five frames are half of the second. Quadratic out gives 1 - (1 - 0.5)^2 = 0.75, so x is 75,
    // where a linear tween would be at 50.
    frames(5);
    EXPECT_DOUBLE_EQ(box->x, 75);
}

TEST_F(TweenTest, FollowsItsEaseFrameByFrame) {
    auto box = std::make_shared<Box>();
    Tween::to(box, 1.0, {{"x", 200}}, {.ease = ease::backOut});
    std::vector<double> seen;
    for (int i = 1; i <= 10; ++i) {
        frame();
        // A tolerance is used on the way because progress summed from frames and i / 10.0 may
        // differ in the last bits. The end, checked after the loop, has to be exactly 200.
        EXPECT_NEAR(box->x, 200 * ease::backOut(i / 10.0), 1e-9) << "frame " << i;
        seen.push_back(box->x);
    }
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 200);  // overshoots, then settles
    EXPECT_EQ(box->x, 200);
}

TEST_F(TweenTest, DelayHoldsStartValuesAndReadsThemWhenItStarts) {
    auto box = std::make_shared<Box>();
    auto t = Tween::to(box, 1.0, {{"x", 100}}, {.ease = ease::linear, .delay = 0.5});
    frames(3);
    EXPECT_EQ(box->x, 0);
    // Progress counts the tween proper, not its delay: after 0.3 s of a 0.5 s delay it is still 0.
    EXPECT_EQ(t->progress(), 0);
    box->x = 50;  // moved during the delay: the tween starts from here
    // These two frames use up the delay exactly. The hand-set 50 must survive them, which also
    // shows that nothing writes the old start value back.
    frames(2);
    EXPECT_EQ(box->x, 50);
    // Halfway from 50 to 100 is 75. Had the start been read at creation, x would be 50 here.
    frames(5);
    EXPECT_DOUBLE_EQ(box->x, 75);
    EXPECT_DOUBLE_EQ(t->progress(), 0.5);
    frames(5);
    EXPECT_EQ(box->x, 100);
    EXPECT_FALSE(t->active());
}

TEST_F(TweenTest, RelativeValuesAreChangesFromTheStartReadAfterTheDelay) {
    auto box = std::make_shared<Box>();
    box->x = 10;
    Tween::to(box, 0.5, {{"x", 30}, {"y", -20}}, {.ease = ease::linear, .delay = 0.2, .relative = true});
    frame();
    // Halfway through the 0.2 s delay x is moved from 10 to 50, so the change of 30 must end at 80
    // and not at 40. The property y is left alone and goes from 0 to -20.
    box->x = 50;
    // Seven frames in all: two for the delay and five for the 0.5 s of movement.
    frames(6);
    EXPECT_EQ(box->x, 80);
    EXPECT_EQ(box->y, -20);
}

TEST_F(TweenTest, MadeDuringATickFirstMovesOnTheNextFrame) {
    auto box = std::make_shared<Box>();
    auto other = std::make_shared<Box>();
    // Declared outside the callback, which captures it by reference, so that the new tween can be
    // examined once the tick is over.
    TweenHandle second;
    Tween::to(box, 0.1, {{"x", 1}},
              {.onComplete = [&] { second = Tween::to(other, 1.0, {{"x", 100}}, {.ease = ease::linear}); }});
    // One frame ends the 0.1 s tween, so its onComplete creates the second while the tick is still
    // running. If the new tween were moved in that same tick, it would be a frame ahead of its
    // creation.
    frame();
    ASSERT_TRUE(second);
    EXPECT_EQ(other->x, 0);
    EXPECT_EQ(second->progress(), 0);
    frame();
    EXPECT_DOUBLE_EQ(other->x, 10);
}

TEST_F(TweenTest, MadeBetweenFramesMovesByTheWholeNextFrame) {
    auto box = std::make_shared<Box>();
    // Puts the creation after a tick that has already run, not at the very start of the clock. The
    // following 250 ms must count in full, giving a quarter of the way.
    frame();
    Tween::to(box, 1.0, {{"x", 100}}, {.ease = ease::linear});
    frame(250);
    EXPECT_DOUBLE_EQ(box->x, 25);
}

TEST_F(TweenTest, EndlessYoyoGoesThereAndBackForever) {
    auto box = std::make_shared<Box>();
    int completed = 0;
    auto t = Tween::to(box, 1.0, {{"x", 100}},
                       {.ease = ease::linear, .onComplete = [&] { ++completed; }, .repeat = -1, .yoyo = true});
    // Each frame of 500 ms is half a cycle, so four frames go up to 100 and back to 0. Five rounds
    // cover ten cycles, enough to show drift, a missed turn or an early completion.
    const std::vector<double> wave = {50, 100, 50, 0};
    for (int cycle = 0; cycle < 5; ++cycle)
        for (double expected : wave) {
            frame(500);
            EXPECT_NEAR(box->x, expected, 1e-9) << "at " << platform::runtime().now() << " ms";
        }
    EXPECT_TRUE(t->active());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, YoyoRunsTheEaseBackwardsOnTheWayBack) {
    auto box = std::make_shared<Box>();
    Tween::to(box, 1.0, {{"x", 100}}, {.ease = ease::quadOut, .repeat = 1, .yoyo = true});
    // After 0.3 s quadratic out gives 1 - 0.7^2 = 0.51, so x is 51. The total is 2 s and frame 17
    // lies 0.3 s before its end, where the mirrored path passes 51 again. An ease started afresh
    // on the way back would give 100 - 91 = 9 there.
    frames(3);
    double out = box->x;
    frames(14);  // 0.3 s before the end of the way back
    EXPECT_NEAR(box->x, out, 1e-9);
}

TEST_F(TweenTest, FiniteRepeatsEndWhereTheLastCycleEnds) {
    struct Case {
        // Counts the extra cycles, so a tween runs repeat + 1 of them. With yoyo an odd repeat
        // ends on a way back, at the start value, and an even one ends at the target.
        int repeat;
        bool yoyo;
        // Read after 15 frames. With linear ease it is 50 in both directions, so this column shows
        // that a second cycle runs, while endValue tells the directions apart.
        double midSecondCycle;
        double endValue;
    };
    const std::vector<Case> cases = {
        {2, false, 50, 100},
        {1, true, 50, 0},
        {2, true, 50, 100},
        {3, true, 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("repeat " + std::to_string(c.repeat) + (c.yoyo ? " yoyo" : ""));
        // No tween of the case before may run on into this one: its callback refers to a counter
        // that lives for one pass of the loop only.
        Tween::killAll();
        auto box = std::make_shared<Box>();
        int completed = 0;
        auto t = Tween::to(box, 1.0, {{"x", 100}},
                           {.ease = ease::linear, .onComplete = [&] { ++completed; }, .repeat = c.repeat,
                            .yoyo = c.yoyo});
        frames(15);
        EXPECT_NEAR(box->x, c.midSecondCycle, 1e-9);
        int totalFrames = 10 * (c.repeat + 1);
        // Stops one frame short of the end. For repeat 2 that is 15 + (30 - 16) = 29 of 30 frames,
        // so a completion reported at the end of an inner cycle would be caught here.
        frames(totalFrames - 16);
        EXPECT_EQ(completed, 0);
        EXPECT_TRUE(t->active());
        frame();
        EXPECT_EQ(box->x, c.endValue);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(t->active());
    }
}

TEST_F(TweenTest, PauseFreezesItAndPausedTimeDoesNotCount) {
    auto box = std::make_shared<Box>();
    int completed = 0;
    auto t = Tween::to(box, 1.0, {{"x", 100}}, {.ease = ease::linear, .onComplete = [&] { ++completed; }});
    frames(3);
    t->pause();
    EXPECT_TRUE(t->paused());
    // A paused tween still counts as active; only its time stands still.
    EXPECT_TRUE(t->active());
    // Three frames, five paused and two more make ten, the full duration. If paused time counted,
    // the tween would be over after resume instead of at 0.5.
    frames(5);
    EXPECT_DOUBLE_EQ(t->progress(), 0.3);
    EXPECT_DOUBLE_EQ(box->x, 30);
    t->resume();
    EXPECT_FALSE(t->paused());
    frames(2);
    EXPECT_DOUBLE_EQ(t->progress(), 0.5);
    EXPECT_DOUBLE_EQ(box->x, 50);
    frames(4);
    EXPECT_EQ(completed, 0);
    frame();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(box->x, 100);
}

TEST_F(TweenTest, ActiveCountHoldsRunningAndPausedTweensOnly) {
    auto box = std::make_shared<Box>();
    auto gone = std::make_shared<Box>();
    EXPECT_EQ(Tween::activeCount(), 0u);
    // The three tweens on box use different properties, so none takes over from another and the
    // count is not lowered by that.
    auto running = Tween::to(box, 1.0, {{"x", 100}});
    auto paused = Tween::to(box, 1.0, {{"y", 100}});
    auto finished = Tween::to(box, 1.0, {{"alpha", 0}});
    Tween::to(gone, 1.0, {{"x", 100}});
    paused->pause();
    EXPECT_EQ(Tween::activeCount(), 4u);
    finished->finish();
    gone.reset();  // its tween has nothing left to move
    // Two of the four are gone, one finished and one without its target. No frame has run since,
    // so the count must be right without waiting for a tick to clear them away.
    EXPECT_EQ(Tween::activeCount(), 2u);
    running->kill();
    EXPECT_EQ(Tween::activeCount(), 1u);
    paused->resume();
    frames(10);
    EXPECT_EQ(Tween::activeCount(), 0u);
}

TEST_F(TweenTest, PausedDelayDoesNotElapse) {
    auto box = std::make_shared<Box>();
    auto t = Tween::to(box, 1.0, {{"x", 100}}, {.ease = ease::linear, .delay = 0.3});
    frame();
    t->pause();
    frames(10);
    t->resume();
    // One frame before the pause and two after it use up the 0.3 s delay, so x is still 0. The
    // next frame is the first that moves it.
    frames(2);
    EXPECT_EQ(box->x, 0);
    frame();
    EXPECT_DOUBLE_EQ(box->x, 10);
}

TEST_F(TweenTest, FinishJumpsToTheEndKillStopsWhereItIs) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*act)(Tween&);
        double x;
        int completions;
    };
    const std::vector<Case> cases = {
        {"finish", [](Tween& t) { t.finish(); }, 100, 1},
        {"finish without completion", [](Tween& t) { t.finish(false); }, 100, 0},
        {"kill", [](Tween& t) { t.kill(); }, 30, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = std::make_shared<Box>();
        int completed = 0;
        auto t = Tween::to(box, 1.0, {{"x", 100}}, {.ease = ease::linear, .onComplete = [&] { ++completed; }});
        frames(3);
        // Three linear frames have brought x to 30: finish has to jump from there to 100, while
        // kill has to leave it.
        c.act(*t);
        EXPECT_DOUBLE_EQ(box->x, c.x);
        EXPECT_FALSE(t->active());
        // These ten frames would carry a tween that still ran to 100 and complete it, so x and the
        // counter staying put shows it is really over.
        frames(10);
        EXPECT_DOUBLE_EQ(box->x, c.x);
        EXPECT_EQ(completed, c.completions);
        t->finish();  // over already: changes nothing
        EXPECT_EQ(completed, c.completions);
    }
}

TEST_F(TweenTest, FinishDuringTheDelayReadsTheStartFirst) {
    auto box = std::make_shared<Box>();
    box->x = 40;
    auto t = Tween::to(box, 1.0, {{"x", 10}}, {.delay = 5, .relative = true});
    frame();
    // Only 0.1 s of the 5 s delay has passed, so no start value was needed yet. To end at 40 + 10
    // = 50, finish has to read x before it applies the change.
    t->finish();
    EXPECT_EQ(box->x, 50);
}

TEST_F(TweenTest, FinishOfAYoyoWithAnOddRepeatEndsAtTheStart) {
    auto box = std::make_shared<Box>();
    box->x = 7;
    // Four cycles, of which the second and fourth run back. The end is therefore the start value 7
    // and not the target 100, also when finish skips the rest.
    auto t = Tween::to(box, 1.0, {{"x", 100}}, {.repeat = 3, .yoyo = true});
    frames(4);
    t->finish();
    EXPECT_EQ(box->x, 7);
}

TEST_F(TweenTest, GoneTargetDoesNothingAndIsDropped) {
    // With std::make_shared the object usually shares one block of memory with its reference
    // counts, and a remaining weak_ptr keeps that block allocated. This Box comes from
    // ownAllocation instead.
    auto box = tweentest::ownAllocation<Box>();
    int calls = 0;
    auto t = Tween::to(box, 1.0, {{"x", 100}},
                       {.onUpdate = [&] { ++calls; }, .onComplete = [&] { ++calls; }});
    frame();
    EXPECT_EQ(calls, 1);
    box.reset();  // the accessors hold a plain pointer: touching it now would be a use after free
    EXPECT_FALSE(t->active());
    frames(20);
    // Neither the frames past the tween's normal end nor an explicit finish may call back once the
    // target is gone, so calls stays at the one update from the first frame.
    t->finish();
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, GoneTargetDuringTheDelayNeverStarts) {
    auto box = tweentest::ownAllocation<Box>();
    int calls = 0;
    auto t = Tween::to(box, 0.5, {{"x", 100}}, {.delay = 0.2, .onComplete = [&] { ++calls; }});
    frame();
    // Half of the 0.2 s delay has passed. The ten frames that follow run beyond delay and duration
    // together, so a tween that still started would also have completed.
    box.reset();
    frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t->active());
}

TEST_F(TweenTest, NewTweenTakesOverTheSamePropertyOnly) {
    auto box = std::make_shared<Box>();
    int firstDone = 0;
    auto first = Tween::to(box, 1.0, {{"x", 100}, {"y", 100}},
                           {.ease = ease::linear, .onComplete = [&] { ++firstDone; }});
    frames(5);
    // Making the second tween takes nothing over yet. That happens on its first frame, after the
    // first tween has had its turn.
    auto second = Tween::to(box, 1.0, {{"x", 0}}, {.ease = ease::linear});
    frame();
    // The first moved x to 60 earlier in this frame; the second started from there.
    EXPECT_DOUBLE_EQ(box->x, 54);
    EXPECT_DOUBLE_EQ(box->y, 60);
    // With the second paused, nothing moves x any more: the first has let it go but still drives y.
    second->pause();
    frames(2);
    EXPECT_DOUBLE_EQ(box->x, 54);
    EXPECT_DOUBLE_EQ(box->y, 80);
    second->resume();
    // The first tween reaches its tenth frame and completes, although it lost x on the way. The
    // second has now run three frames of its own: 60 * 0.7 = 42.
    frames(2);
    EXPECT_EQ(box->y, 100);
    EXPECT_EQ(firstDone, 1);
    EXPECT_DOUBLE_EQ(box->x, 42);
    frames(7);
    EXPECT_EQ(box->x, 0);
    EXPECT_FALSE(second->active());
}

TEST_F(TweenTest, TweenLeftWithNoPropertiesIsKilledWithoutCompletion) {
    auto box = std::make_shared<Box>();
    int firstDone = 0;
    auto first = Tween::to(box, 1.0, {{"x", 100}}, {.onComplete = [&] { ++firstDone; }});
    frames(2);
    auto second = Tween::to(box, 0.5, {{"x", -10}});
    // The second tween starts on this frame and takes x, the only property of the first. Left with
    // nothing to drive, the first ends as if killed: it is inactive and its onComplete is not
    // called.
    frame();
    EXPECT_FALSE(first->active());
    EXPECT_TRUE(second->active());
    frames(10);
    EXPECT_EQ(box->x, -10);
    EXPECT_EQ(firstDone, 0);
}

TEST_F(TweenTest, DelayedTweenTakesOverOnlyWhenItStarts) {
    // Fade in, hold, fade out: the later tween must not cut the first one short.
    auto box = std::make_shared<Box>();
    box->alpha = 0;
    int fadedIn = 0;
    Tween::to(box, 0.5, {{"alpha", 1}}, {.onComplete = [&] { ++fadedIn; }});
    auto out = Tween::to(box, 0.5, {{"alpha", 0}}, {.ease = ease::linear, .delay = 2});
    frames(5);
    EXPECT_EQ(box->alpha, 1);
    EXPECT_EQ(fadedIn, 1);
    // Twenty frames in all use up the 2 s delay. The next one is the first of five for the fade
    // out, so alpha drops by a fifth to 0.8.
    frames(15);
    EXPECT_EQ(box->alpha, 1);
    frame();
    EXPECT_DOUBLE_EQ(box->alpha, 0.8);
}

TEST_F(TweenTest, OtherTargetsAreNotTakenOver) {
    auto a = std::make_shared<Box>();
    auto b = std::make_shared<Box>();
    auto ta = Tween::to(a, 1.0, {{"x", 100}}, {.ease = ease::linear});
    auto tb = Tween::to(b, 1.0, {{"x", 100}}, {.ease = ease::linear});
    frames(10);
    EXPECT_EQ(a->x, 100);
    EXPECT_EQ(b->x, 100);
}

TEST_F(TweenTest, KillTweensOfStopsOnlyThatTarget) {
    auto a = std::make_shared<Box>();
    auto b = std::make_shared<Box>();
    int completed = 0;
    auto onComplete = [&] { ++completed; };
    auto ax = Tween::to(a, 1.0, {{"x", 100}}, {.ease = ease::linear, .onComplete = onComplete});
    // Still in its delay when the target's tweens are killed, which shows that waiting tweens are
    // covered too: y must stay 0.
    auto ay = Tween::to(a, 1.0, {{"y", 100}}, {.ease = ease::linear, .delay = 0.5, .onComplete = onComplete});
    auto bx = Tween::to(b, 1.0, {{"x", 100}}, {.ease = ease::linear, .onComplete = onComplete});
    frames(2);
    EXPECT_TRUE(Tween::isTweening(a));
    Tween::killTweensOf(a);
    EXPECT_FALSE(Tween::isTweening(a));
    EXPECT_TRUE(Tween::isTweening(b));
    EXPECT_FALSE(ax->active());
    EXPECT_FALSE(ay->active());
    frames(10);
    EXPECT_DOUBLE_EQ(a->x, 20);
    EXPECT_EQ(a->y, 0);
    EXPECT_EQ(b->x, 100);
    // The three tweens share one counter, so 1 means that only the tween on b completed.
    EXPECT_EQ(completed, 1);
}

// A target seen through either of two bases sits at two addresses; both name it.
struct Named {
    virtual ~Named() = default;
    int id = 0;
};
// As the second base, this part of a Piece does not start where the Piece starts. The virtual
// destructors make both bases polymorphic, and for such types dynamic_cast to const void* gives
// the address of the whole object.
struct Moving {
    virtual ~Moving() = default;
    double x = 0;
};
struct Piece : Named, Moving {};

// Stands in the same namespace as Piece, where argument-dependent lookup can find it. An unknown
// name gives an empty accessor, the kind that toProperties refuses in the test after next.
platform::TweenAccessor tweenAccessor(Piece& p, std::string_view name) {
    // The lambdas copy this pointer and own nothing, so they may only be called while the Piece
    // lives.
    Piece* q = &p;
    if (name == "x") return {[q] { return q->x; }, [q](double v) { q->x = v; }};
    return {};
}

TEST_F(TweenTest, KillTweensOfFindsTheTargetThroughAnyBase) {
    auto piece = std::make_shared<Piece>();
    const Moving* asMoving = piece.get();
    // Guards the test itself: if both addresses were equal, finding the tween through the base
    // would prove nothing.
    ASSERT_NE(static_cast<const void*>(asMoving), static_cast<const void*>(piece.get()));
    Tween::to(piece, 1.0, {{"x", 100}});
    EXPECT_TRUE(Tween::isTweening(asMoving));
    Tween::killTweensOf(asMoving);
    frame();
    EXPECT_EQ(piece->x, 0);
}

TEST_F(TweenTest, UnknownPropertyOrNoTargetIsRefused) {
    auto box = std::make_shared<Box>();
    // Three ways to have nothing to move: a name Box does not know, a null target, and a property
    // whose accessor is empty. Each has to throw at the call and not on a later frame.
    EXPECT_THROW(Tween::to(box, 1.0, {{"width", 3}}), std::invalid_argument);
    EXPECT_THROW(Tween::to(std::shared_ptr<Box>(), 1.0, {{"x", 3}}), std::invalid_argument);
    EXPECT_THROW(Tween::toProperties(box, 1.0, {{"x", {}, 3}}), std::invalid_argument);
}

TEST_F(TweenTest, AccessorPropertiesOnAnyTarget) {
    struct Knob {
        double turn = 0;
    };
    auto knob = std::make_shared<Knob>();
    Knob* k = knob.get();
    platform::TweenAccessor turn{[k] { return k->turn; }, [k](double v) { k->turn = v; }};
    Tween::toProperties(knob, 0.5, {{"turn", turn, 90}}, {.ease = ease::linear});
    // Two of five frames: 0.4 * 90 = 36.
    frames(2);
    EXPECT_DOUBLE_EQ(knob->turn, 36);
    // Same name on the same target: taken over.
    Tween::toProperties(knob, 0.5, {{"turn", turn, 0}}, {.ease = ease::linear});
    frames(5);
    EXPECT_EQ(knob->turn, 0);
}

TEST_F(TweenTest, ValueTweenWritesThroughItsSetterWhileTheOwnerLives) {
    auto owner = std::make_shared<int>(0);
    std::vector<double> volumes;
    auto t = Tween::value(owner, 1.0, 0.0, 0.4, [&](double v) { volumes.push_back(v); }, {.ease = ease::linear});
    frames(4);
    // Four frames give four writes, so the setter is not called at creation. The size is asserted
    // because the lines below index into the vector.
    ASSERT_EQ(volumes.size(), 4u);
    EXPECT_DOUBLE_EQ(volumes[0], 0.75);
    EXPECT_DOUBLE_EQ(volumes[1], 0.5);
    EXPECT_EQ(volumes.back(), 0.0);
    EXPECT_FALSE(t->active());

    volumes.clear();
    Tween::value(owner, 0.0, 1.0, 1.0, [&](double v) { volumes.push_back(v); });
    frame();
    // One write has been made by now. Without its owner the tween must fall silent, although the
    // setter itself would still work.
    owner.reset();
    frames(10);
    EXPECT_EQ(volumes.size(), 1u);
}

TEST_F(TweenTest, ValueTweenWithoutOwnerRunsToTheEnd) {
    double level = -1;
    // A null owner means that no lifetime is watched, unlike the expired owner in the next test.
    // Starting from 0, an end of 10 and a change of 10 come to the same value.
    Tween::value(nullptr, 0, 10, 0.3, [&](double v) { level = v; }, {.relative = true});
    frames(3);
    EXPECT_EQ(level, 10);
}

TEST_F(TweenTest, ValueTweenFromAGoneOwnerNeverRuns) {
    // The shared_ptr is a temporary that dies at the end of this statement, so the weak_ptr is
    // expired before the tween is made. That must not be mistaken for having no owner.
    std::weak_ptr<int> gone = std::make_shared<int>(0);
    int writes = 0;
    auto t = Tween::value(gone, 0, 1, 0.2, [&](double) { ++writes; });
    frames(3);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(t->active());
}

TEST_F(TweenTest, CallbackMayKillItsOwnTween) {
    auto box = std::make_shared<Box>();
    TweenHandle t;
    std::vector<std::string> log;
    int completed = 0;
    // A capture too big to sit inside the std::function: freeing the callback while it runs
    // would show up as a use after free when it reads label afterwards.
    std::string label = "update of the tween that kills itself";
    // The handle is captured by reference because it is assigned only after this lambda exists;
    // label is captured by copy so that it lives inside the callback.
    auto onUpdate = [&t, &log, label] {
        t->kill();
        log.push_back(label);
    };
    t = Tween::to(box, 1.0, {{"x", 100}},
                  {.ease = ease::linear, .onUpdate = onUpdate, .onComplete = [&] { ++completed; }});
    frames(5);
    EXPECT_EQ(log, std::vector<std::string>{label});
    EXPECT_EQ(completed, 0);
    // The value of the first frame stays: kill neither undoes the write nor lets another frame add
    // to it.
    EXPECT_DOUBLE_EQ(box->x, 10);
}

TEST_F(TweenTest, SetterThatDropsTheTargetDoesNotFreeItMidFrame) {
    auto box = tweentest::ownAllocation<Box>();
    Box* b = box.get();
    auto setX = [&box, b](double v) {
        b->x = v;
        box.reset();  // the last owner lets go while the tween still has y to write
    };
    platform::TweenAccessor x{[b] { return b->x; }, setX};
    platform::TweenAccessor y{[b] { return b->y; }, [b](double v) { b->y = v; }};
    auto t = Tween::toProperties(box, 1.0, {{"x", x, 10}, {"y", y, 10}});
    // The setter for x releases the last owner, yet y is still written through a plain pointer in
    // the same frame. The target therefore has to be kept alive until the frame's writes are done.
    frame();
    EXPECT_FALSE(box);
    EXPECT_FALSE(t->active());
    frames(3);
}

TEST_F(TweenTest, CallbackMayFinishItsOwnTween) {
    auto box = std::make_shared<Box>();
    TweenHandle t;
    int completed = 0;
    auto onComplete = [&] {
        ++completed;
        t->finish();
    };
    // The first update calls finish, which completes the tween, and onComplete calls finish once
    // more. That inner call must find the tween already over, or completions would nest without
    // end.
    t = Tween::to(box, 1.0, {{"x", 100}}, {.onUpdate = [&] { t->finish(); }, .onComplete = onComplete});
    frames(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(box->x, 100);
}

TEST_F(TweenTest, CompletionMayChainANewTweenOnTheSameTarget) {
    auto box = std::make_shared<Box>();
    TweenHandle back;
    Tween::to(box, 0.2, {{"x", 100}},
              {.onComplete = [&] { back = Tween::to(box, 0.2, {{"x", 0}}, {.ease = ease::linear}); }});
    frames(2);
    EXPECT_EQ(box->x, 100);
    // The chained tween was made inside the tick that ended the first, so it starts here: one of
    // two frames takes x from 100 to 50.
    frame();
    EXPECT_DOUBLE_EQ(box->x, 50);
    frame();
    EXPECT_EQ(box->x, 0);
    EXPECT_FALSE(back->active());
}

TEST_F(TweenTest, CompletionMayKillItsTargetsOtherTweens) {
    auto box = std::make_shared<Box>();
    int yDone = 0;
    Tween::to(box, 0.2, {{"x", 100}}, {.onComplete = [&] { Tween::killTweensOf(box); }});
    auto later = Tween::to(box, 1.0, {{"y", 100}}, {.ease = ease::linear, .onComplete = [&] { ++yDone; }});
    frames(2);
    // Killed in the same tick, before its own turn came: y kept the last frame's value.
    EXPECT_DOUBLE_EQ(box->y, 10);
    EXPECT_FALSE(later->active());
    frames(10);
    EXPECT_DOUBLE_EQ(box->y, 10);
    EXPECT_EQ(yDone, 0);
}

TEST_F(TweenTest, CallbackMayKillEveryTweenAndDropItsTarget) {
    auto box = tweentest::ownAllocation<Box>();
    auto other = std::make_shared<Box>();
    auto onComplete = [&] {
        // Runs while the tick is still going through the tweens. The tween on other was made later
        // and has not had its turn yet, so its x must stay 0 even on this first frame.
        Tween::killAll();
        box.reset();
    };
    Tween::to(box, 0.1, {{"x", 1}}, {.onComplete = onComplete});
    Tween::to(other, 1.0, {{"x", 100}});
    frame();
    EXPECT_FALSE(box);
    EXPECT_EQ(other->x, 0);
    frames(3);
    EXPECT_EQ(other->x, 0);
}

TEST_F(TweenTest, ThrowingCallbackIsReportedAndOthersGoOn) {
    auto box = std::make_shared<Box>();
    auto other = std::make_shared<Box>();
    Tween::to(box, 0.1, {{"x", 1}}, {.onComplete = [] { throw std::runtime_error("boom"); }});
    Tween::to(other, 0.1, {{"x", 1}});
    frame();
    // The end value is written before onComplete runs, so the exception costs nothing here. The
    // tween on other still gets its turn in the same tick.
    EXPECT_EQ(box->x, 1);
    EXPECT_EQ(other->x, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "boom");
    expectedErrors = 1;
}

TEST_F(TweenTest, LetsGoOfItsCallbacksWhenItsTargetGoes) {
    auto box = std::make_shared<Box>();
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    // The lambda's copy of held becomes the only owner once held is reset, so watch tells when the
    // callback is freed. Keeping t matters: the callback has to go although the handle still
    // exists.
    auto t = Tween::to(box, 1.0, {{"x", 1}}, {.onComplete = [held] {}});
    held.reset();
    frame();
    box.reset();
    // Gives the tween one frame in which to notice that its target is gone.
    frame();
    EXPECT_TRUE(watch.expired());
}

TEST_F(TweenTest, LetsGoOfItsCallbacksOnceOver) {
    auto box = std::make_shared<Box>();
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    auto t = Tween::to(box, 0.2, {{"x", 1}}, {.onComplete = [held] {}});
    held.reset();
    // Same check for a normal end: after completion the handle t remains, but the callback and
    // what it captured must be released.
    frames(2);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(t->active());
}

}  // namespace
