/*
 * Checks that tweens can drive display objects through property names. A test starts a tween on a
 * sprite, runs frames of 100 ms on the fixture's virtual clock and reads the property back through
 * the sprite's own getters. Further tests cover refused names, killing through a base pointer and
 * a target that is released midway.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/DisplayObject.h"
#include "platform/core/Graphics.h"
#include "platform/tween/DisplayTween.h"
#include "platform/tween/TimerFixture.h"

namespace {
using platform::DisplayObject;
using platform::Sprite;
using platform::Tween;
namespace ease = platform::ease;

class DisplayTweenTest : public tweentest::TimerTest {};

TEST_F(DisplayTweenTest, EveryNamedPropertyMovesItsAccessor) {
    struct Case {
        const char* name;
        // Pointer to a getter, so one loop can read a different property for each case.
        double (DisplayObject::*get)() const;
        double end;
    };
    const std::vector<Case> cases = {
        {"x", &DisplayObject::x, 120},         {"y", &DisplayObject::y, -40},
        {"scaleX", &DisplayObject::scaleX, 3}, {"scaleY", &DisplayObject::scaleY, 0.5},
        {"rotation", &DisplayObject::rotation, 90}, {"alpha", &DisplayObject::alpha, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = std::make_shared<Sprite>();
        double start = (sprite.get()->*c.get)();
        Tween::to(sprite, 1.0, {{c.name, c.end}}, {.ease = ease::linear});
        frames(5);
        // Five of ten frames with a linear ease is the exact midpoint: scaleX goes from 1 to 3 and
        // must be 2 here.
        EXPECT_NEAR((sprite.get()->*c.get)(), (start + c.end) / 2, 1e-9);
        frames(5);
        // Compared without tolerance: the last frame has to set the end value itself, not a sum
        // that comes close.
        EXPECT_EQ((sprite.get()->*c.get)(), c.end);
    }
}

// The size comes from the drawn 50 by 20 rectangle, so reaching 100 by 10 means scales of 2 and
// 0.5.
TEST_F(DisplayTweenTest, WidthScalesToTheShownSize) {
    auto sprite = std::make_shared<Sprite>();
    sprite->graphics().beginFill(0xff0000);
    sprite->graphics().drawRect(0, 0, 50, 20);
    sprite->graphics().endFill();
    Tween::to(sprite, 0.5, {{"width", 100}, {"height", 10}});
    frames(5);
    EXPECT_NEAR(sprite->width(), 100, 1e-9);
    EXPECT_NEAR(sprite->scaleX(), 2, 1e-9);
    EXPECT_NEAR(sprite->scaleY(), 0.5, 1e-9);
}

TEST_F(DisplayTweenTest, UnknownNameIsRefused) {
    auto sprite = std::make_shared<Sprite>();
    EXPECT_THROW(Tween::to(sprite, 1.0, {{"volume", 1}}), std::invalid_argument);
}

TEST_F(DisplayTweenTest, KilledThroughTheBaseItIsSeenAs) {
    auto sprite = std::make_shared<Sprite>();
    Tween::to(sprite, 1.0, {{"x", 100}}, {.ease = ease::linear});
    frame();
    const DisplayObject* base = sprite.get();
    // The tween was made with a Sprite and is looked up by a DisplayObject pointer; both must
    // count as the same target. x then stays at the 10 reached in the first frame.
    Tween::killTweensOf(base);
    frame();
    EXPECT_DOUBLE_EQ(sprite->x(), 10);
}

TEST_F(DisplayTweenTest, DroppedDisplayObjectEndsItsTweens) {
    auto sprite = tweentest::ownAllocation<Sprite>();
    int completed = 0;
    auto t = Tween::to(sprite, 0.3, {{"alpha", 0}}, {.onComplete = [&] { ++completed; }});
    frame();
    sprite.reset();
    frames(5);
    // A tween cut short by the loss of its target must end without reporting completion.
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t->active());
}

}  // namespace
