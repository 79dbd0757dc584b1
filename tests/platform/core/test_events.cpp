/*
 * Drives the display list, its events, the frame runtime and the application object through their
 * public calls, and checks what listeners observe. Most tests build a small tree of sprites,
 * register lambdas that append to a local log or bump a counter, then dispatch an event, move a
 * pointer or advance frames and compare the result with an exact expected order. The runtime and
 * the application are shared between tests, so the ones that change the clock, the error hook or
 * the exit request reset that state themselves. Listeners left on such shared objects would keep
 * references to dead locals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/core/Graphics.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"

using namespace platform;

namespace {
std::shared_ptr<Sprite> named(const std::string& n) {
    auto s = make<Sprite>();
    s->setName(n);
    return s;
}
}  // namespace

TEST(Events, BubblesFromTargetToStageAndStopsWhereAsked) {
    auto stage = Stage::create(100, 100);
    auto screen = named("screen");
    auto box = named("box");
    stage->addChild(screen);
    screen->addChild(box);
    std::vector<std::string> log;
    // The casts give the list a single element type, since the stage and the sprites are held
    // through different classes.
    for (auto* o : {static_cast<DisplayObject*>(stage.get()), static_cast<DisplayObject*>(screen.get()),
                    static_cast<DisplayObject*>(box.get())})
        o->addEventListener("ping", [&log, o](Event& e) {
            // An entry reads owner:target:current target. For a ping sent to box, the screen's
            // listener logs "screen:box:screen": the target stays fixed while the current target
            // climbs.
            log.push_back(o->name() + ":" + e.targetAs<DisplayObject>()->name() + ":" +
                          e.currentTargetAs<DisplayObject>()->name());
        });
    // Naming the stage after registration works because the listeners read the name when the event
    // arrives.
    stage->setName("stage");
    Event bubbling("ping", true);
    box->dispatchEvent(bubbling);
    EXPECT_EQ(log, (std::vector<std::string>{"box:box:box", "screen:box:screen", "stage:box:stage"}));

    log.clear();
    screen->addEventListener("ping", [](Event& e) { e.stopPropagation(); });
    Event stopped("ping", true);
    box->dispatchEvent(stopped);
    EXPECT_EQ(log.size(), 2u);  // box, then both screen listeners ran; the stage did not

    log.clear();
    // Without the second argument the event does not bubble, so neither screen nor stage logs.
    Event plain("ping");
    box->dispatchEvent(plain);
    EXPECT_EQ(log, (std::vector<std::string>{"box:box:box"}));
}

TEST(Events, KeyedListenerAddedTwiceRunsOnceAndRemovesByKey) {
    struct Owner {
        int calls = 0;
        void onPing(Event&) { ++calls; }
    } owner;
    auto s = make<Sprite>();
    s->addEventListener("ping", &owner, &Owner::onPing);
    // Type, object and member function match the registration above, so this adds nothing; a
    // second entry would make the count 2 after one dispatch.
    s->addEventListener("ping", &owner, &Owner::onPing);
    s->dispatchEvent("ping");
    EXPECT_EQ(owner.calls, 1);
    EXPECT_TRUE(s->hasEventListener("ping", &owner, &Owner::onPing));
    EXPECT_TRUE(s->removeEventListener("ping", &owner, &Owner::onPing));
    s->dispatchEvent("ping");
    EXPECT_EQ(owner.calls, 1);
}

TEST(Events, HandlerMayRemoveItsWholeScreenAndListeners) {
    auto stage = Stage::create(100, 100);
    std::weak_ptr<Sprite> weakScreen;
    int later = 0;
    {
        auto screen = named("screen");
        auto button = named("button");
        button->graphics().beginFill(0xff0000);
        button->graphics().drawRect(0, 0, 50, 50);
        screen->addChild(button);
        stage->addChild(screen);
        weakScreen = screen;
        // The screen is captured by reference so that the handler can drop the test's own pointer.
        // A copy inside the closure would have the button's listener hold the button's parent, and
        // the weak pointer might never expire.
        button->addEventListener(events::CLICK, [&stage, &screen](Event&) {
            stage->removeChild(screen);
            screen.reset();  // the last outside reference goes while the click runs
        });
        button->addEventListener(events::CLICK, [&later](Event& e) {
            // Still safe: the dispatch holds the button.
            ++later;
            EXPECT_EQ(e.targetAs<DisplayObject>()->name(), "button");
        });
        // Press and release both fall inside the 50 x 50 square, which makes them a click on the
        // button.
        stage->pointerDown(10, 10);
        stage->pointerUp(10, 10);
    }
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(weakScreen.expired());
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST(Events, AddedAndRemovedFromStageReachTheSubtreeParentFirst) {
    auto stage = Stage::create(100, 100);
    auto a = named("a"), b = named("b"), c = named("c");
    a->addChild(b);
    b->addChild(c);
    std::vector<std::string> log;
    for (auto& n : {a, b, c}) {
        // A raw pointer, because a shared one stored in the node's own listener would keep the
        // node alive through itself.
        DisplayObject* raw = n.get();
        n->addEventListener(events::ADDED_TO_STAGE, [&log, raw](Event&) {
            log.push_back("+" + raw->name() + (raw->stage() ? "" : "!"));
        });
        n->addEventListener(events::REMOVED_FROM_STAGE, [&log, raw](Event&) {
            // The "!" marks a node whose stage is already null. The expected log has none, so
            // stage() must still answer during the removal event and become null by the time
            // removeChild returns.
            log.push_back("-" + raw->name() + (raw->stage() ? "" : "!"));
        });
    }
    stage->addChild(a);
    stage->removeChild(a);
    EXPECT_EQ(log, (std::vector<std::string>{"+a", "+b", "+c", "-a", "-b", "-c"}));
    EXPECT_EQ(a->stage(), nullptr);

    // Moving a node between two parents on the stage sends removed, then added.
    stage->addChild(a);
    // This node has no listeners, so the log below holds nothing but the move of c.
    auto other = named("other");
    stage->addChild(other);
    log.clear();
    // c is still a child of b here; addChild has to detach it from the old parent first.
    other->addChild(c);
    EXPECT_EQ(log, (std::vector<std::string>{"-c", "+c"}));
}

TEST(Events, RemovedListenerMayRemoveSiblingsDuringRemoval) {
    auto stage = Stage::create(100, 100);
    auto a = named("a"), b = named("b"), c = named("c");
    stage->addChild(a);
    a->addChild(b);
    a->addChild(c);
    int cRemoved = 0;
    // Runs while the removal of a is still being announced to its subtree, and takes c out of a in
    // the middle of that walk. c must hear of its removal once, neither skipped nor told twice,
    // and a keeps b alone.
    b->addEventListener(events::REMOVED_FROM_STAGE, [&](Event&) { a->removeChild(c); });
    c->addEventListener(events::REMOVED_FROM_STAGE, [&](Event&) { ++cRemoved; });
    stage->removeChild(a);
    EXPECT_EQ(cRemoved, 1);
    EXPECT_EQ(a->numChildren(), 1);
}

TEST(Events, ClickNeedsDownAndUpOnTheSameObjectAndRollEventsFollowThePointer) {
    auto stage = Stage::create(200, 100);
    auto left = named("left"), right = named("right");
    // Two squares side by side: x from 0 to 100 belongs to left, 100 to 200 to right. So x = 10
    // hits left and x = 150 hits right.
    for (auto& [s, x] : {std::pair{left, 0.0}, std::pair{right, 100.0}}) {
        s->graphics().beginFill(0xffffff);
        s->graphics().drawRect(0, 0, 100, 100);
        s->setX(x);
        stage->addChild(s);
    }
    std::vector<std::string> log;
    for (auto& s : {left, right})
        for (auto* type : {events::CLICK, events::ROLL_OVER, events::ROLL_OUT, events::MOUSE_UP})
            s->addEventListener(type, [&log, raw = s.get(), type](Event&) { log.push_back(raw->name() + "." + type); });
    // The first move rolls over left. The press logs nothing, as no listener is set for it. Moving
    // to 150 rolls out of left before rolling over right, and the release reaches right without a
    // click because the press was on left.
    stage->pointerMove(10, 10);
    stage->pointerDown(10, 10);
    stage->pointerMove(150, 10);
    stage->pointerUp(150, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"left.rollOver", "left.rollOut", "right.rollOver", "right.mouseUp"}));
    log.clear();
    // The pointer already rests on right, so no roll events come; the release is reported before
    // the click.
    stage->pointerDown(150, 10);
    stage->pointerUp(150, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"right.mouseUp", "right.click"}));
}

TEST(Events, EnterFrameReachesObjectsOnAndOffTheStage) {
    auto stage = Stage::create(10, 10);
    auto on = make<Sprite>(), off = make<Sprite>();
    stage->addChild(on);
    int a = 0, b = 0;
    on->addEventListener(events::ENTER_FRAME, [&](Event&) { ++a; });
    ListenerId id = off->addEventListener(events::ENTER_FRAME, [&](Event&) { ++b; });
    // Both counters reach 3 here; after the off-stage listener is removed, two more frames take a
    // to 5 and leave b at 3.
    runtime().advanceFrames(3);
    off->removeEventListener(id);
    runtime().advanceFrames(2);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 3);
}

TEST(Runtime, PostedTasksRunOnALaterFrameInOrderAndErrorsReachTheHook) {
    // The clock starts from zero so that the time after two frames can be checked: 2 x 1000 / 30,
    // about 66.67 ms.
    runtime().resetClock();
    std::vector<int> log;
    std::string reported;
    setUncaughtErrorHook([&](const std::string&, const std::string& m) { reported = m; });
    // Logs before throwing; the error goes to the hook and the second task still runs in the same
    // frame.
    runtime().post([&] { log.push_back(1); throw std::runtime_error("late"); });
    runtime().post([&] {
        log.push_back(2);
        // Posted while a frame is running its tasks, so it waits for the next one; otherwise 3
        // would already show after the first runFrame.
        runtime().post([&] { log.push_back(3); });
    });
    EXPECT_TRUE(log.empty());
    runtime().runFrame();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(reported, "late");
    runtime().runFrame();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_NEAR(runtime().now(), 2000.0 / 30, 1e-9);
    // The hook refers to a local string and must be gone before the test returns.
    setUncaughtErrorHook(nullptr);
}

TEST(Stage, DragKeepsTheCentreOnThePointerWithinBounds) {
    auto stage = Stage::create(300, 300);
    auto word = make<Sprite>();
    word->graphics().beginFill(0);
    // Drawn evenly around the origin, so the sprite's x and y are also its centre.
    word->graphics().drawRect(-20, -10, 40, 20);
    stage->addChild(word);
    stage->pointerDown(50, 50);
    word->startDrag(true, Rectangle{0, 0, 100, 100});
    stage->pointerMove(70, 80);
    EXPECT_DOUBLE_EQ(word->x(), 70);
    EXPECT_DOUBLE_EQ(word->y(), 80);
    // Each axis is clamped by itself: 250 becomes 100 and -40 becomes 0. The bounds hold the
    // position, not the drawn edges, which reach x = 120 here.
    stage->pointerMove(250, -40);
    EXPECT_DOUBLE_EQ(word->x(), 100);
    EXPECT_DOUBLE_EQ(word->y(), 0);
    word->stopDrag();
    stage->pointerMove(10, 10);
    EXPECT_DOUBLE_EQ(word->x(), 100);
}

TEST(Application, BackKeyDefaultLeavesUnlessCancelled) {
    auto& app = NativeApplication::instance();
    app.clearExitRequest();
    int seen = 0;
    ListenerId id = app.addEventListener(events::KEY_DOWN, [&](Event& e) {
        // The cast relies on key-down events being KeyboardEvent objects.
        auto& k = static_cast<KeyboardEvent&>(e);
        if (k.keyCode == keys::BACK) {
            ++seen;
            e.preventDefault();
        }
    });
    // keyDown returns false when a listener cancelled the default, and no exit is requested then.
    EXPECT_FALSE(app.keyDown(keys::BACK));
    EXPECT_FALSE(app.exitRequested());
    // With the listener gone nothing cancels the other back key, so the default requests the exit.
    app.removeEventListener(id);
    EXPECT_TRUE(app.keyDown(keys::BACK_ALT));
    EXPECT_TRUE(app.exitRequested());
    EXPECT_EQ(seen, 1);
    app.clearExitRequest();
}
