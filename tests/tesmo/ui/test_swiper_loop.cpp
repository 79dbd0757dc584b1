#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"
#include "platform/core/Graphics.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"
#include "tesmo/ui/SwipeCircle.h"
#include "tesmo/ui/SwiperLoop.h"
#include "support/Reset.h"

namespace {

using platform::make;

// A carousel on a stage of its own, with items drawn from their top centre; the scale turns
// design lengths into pixels as the game's scaling does.
class Carousel {
public:
    Carousel(int width, int height, double scale, int count, double itemW = 100, double itemH = 100)
        : stage(platform::Stage::create(width, height)) {
        support::resetRuntime();
        platform::setUncaughtErrorHook([this](const std::string&, const std::string& m) { faults.push_back(m); });
        loop = make<SwiperLoop>(width, height, [scale](int v) { return static_cast<int>(v * scale + 1e-9); });
        stage->addChild(loop);
        for (int i = 0; i < count; ++i) {
            auto item = make<platform::Sprite>();
            item->graphics().beginFill(0x3366CC);
            item->graphics().drawRect(-itemW / 2, 0, itemW, itemH);
            item->graphics().endFill();
            item->setName("item" + std::to_string(i));
            items.push_back(item);
        }
    }
    ~Carousel() {
        stage->removeChildren();
        support::resetRuntime();
    }
    void create(bool circles = true) { loop->create(items, circles); }

    void frames(int n = 1) { platform::runtime().advanceFrames(n); }
    // A press at x, then one frame per pointer position, then the release and a frame.
    void drag(double from, std::vector<double> path, double y = 50) {
        stage->pointerDown(from, y);
        frames();
        for (double x : path) {
            stage->pointerMove(x, y);
            frames();
        }
        stage->pointerUp(path.empty() ? from : path.back(), y);
        frames();
    }
    std::vector<double> xs() const {
        std::vector<double> r;
        for (auto& i : items) r.push_back(i->x());
        return r;
    }

    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<SwiperLoop> loop;
    std::vector<std::shared_ptr<platform::Sprite>> items;
    std::vector<std::string> faults;
};

// Where item i sits with item c centred: its slot counted from the centred one, folded into
// the window [left, right).
double slotOf(int i, int c, int n, double half, double s, double right) {
    double x = half + ((i - c) % n + n) % n * s;
    return x >= right ? x - n * s : x;
}

// On a 400 x 700 stage at scale 1: centre line 200, gap 20, items 100 wide, so s = 120.
struct CountCase {
    int n;
    int left, right;
};
const CountCase kCounts[] = {{0, 200, 200}, {1, 200, 320}, {2, 80, 320}, {3, -40, 320}, {8, -40, 920}};

TEST(SwiperLoopTest, LaysOutEveryCountInsideItsWindowWithItemZeroCentred) {
    for (const auto& c : kCounts) {
        SCOPED_TRACE("items: " + std::to_string(c.n));
        Carousel k(400, 700, 1, c.n);
        k.create();
        EXPECT_EQ(k.loop->left_bound(), c.left);
        EXPECT_EQ(k.loop->right_bound(), c.right);
        EXPECT_EQ(k.loop->warp_dist(), c.n * 120);
        EXPECT_EQ(k.loop->get_position(), 0);
        ASSERT_EQ(k.loop->circles().size(), std::size_t(c.n));
        for (int i = 0; i < c.n; ++i) {
            EXPECT_EQ(k.items[i]->x(), slotOf(i, 0, c.n, 200, 120, c.right)) << "item " << i;
            EXPECT_EQ(k.loop->circles()[i]->showsDisc(), i == 0);
            EXPECT_EQ(k.items[i]->parent(), k.loop.get());
        }
        k.frames(3);
        EXPECT_TRUE(k.faults.empty());
    }
}

TEST(SwiperLoopTest, EightAndFiveItemsSitTwoToTheLeftOfTheCentredOne) {
    Carousel eight(400, 700, 1, 8);
    eight.create();
    EXPECT_EQ(eight.xs(), (std::vector<double>{200, 320, 440, 560, 680, 800, -40, 80}));
    Carousel five(400, 700, 1, 5);
    five.create();
    EXPECT_EQ(five.xs(), (std::vector<double>{200, 320, 440, -40, 80}));
    // Off-stage items are hidden: only those less than half an item off the stage show.
    std::vector<bool> shown;
    for (auto& i : eight.items) shown.push_back(i->visible());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false, false, true, true}));
}

TEST(SwiperLoopTest, PageDotsAreCentredUnderTheTallestItem) {
    Carousel k(400, 700, 1, 3);
    k.items[1]->graphics().drawRect(-50, 0, 100, 140);
    k.create();
    // Three dots of radius 7, 12 apart: start = 200 - floor((19 * 3 - 12) / 2) = 178.
    const double xs[] = {178, 197, 216};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(k.loop->circles()[i]->x(), xs[i]);
        EXPECT_EQ(k.loop->circles()[i]->y(), 152);
    }
    // Each picture is 14 x 14 with its corner at floor(-7 / 2) = -4.
    auto bounds = k.loop->circles()[0]->getBounds(k.loop->circles()[0].get());
    EXPECT_EQ(bounds.x, -4);
    EXPECT_EQ(bounds.width, 14);
    // The disc is white through its centre; the ring is clear inside its 2-pixel rim.
    SwipeCircle dot(7, 2);
    auto disc = std::dynamic_pointer_cast<platform::Bitmap>(dot.getChildAt(0))->bitmapData();
    auto ring = std::dynamic_pointer_cast<platform::Bitmap>(dot.getChildAt(1))->bitmapData();
    EXPECT_EQ(disc->getPixel32(7, 7), 0xFFFFFFFFu);
    EXPECT_EQ(ring->getPixel32(7, 7) >> 24, 0u);
    EXPECT_EQ(ring->getPixel32(1, 7), 0xFFFFFFFFu);
    EXPECT_FALSE(dot.showsDisc());
    dot.full_circle();
    EXPECT_TRUE(dot.showsDisc());
    dot.emtpy_circle();
    EXPECT_FALSE(dot.showsDisc());
    Carousel none(400, 700, 1, 3);
    none.create(false);
    EXPECT_TRUE(none.loop->circles().empty());
}

TEST(SwiperLoopTest, DragsAndFlingsSettleOnTheRightItemForEveryCount) {
    struct Case {
        const char* name;
        int start;  // the centred item before the drag; -1 for the last
        std::vector<double> path;
        int step;  // where it settles, counted from the start
    };
    const Case cases[] = {
        {"fling left", 0, {170, 159}, 1},          // last frame 11 px, centred item left of the line
        {"fling left from the last", -1, {170, 159}, 1},
        {"slow left", 0, {170, 160}, 0},           // last frame exactly 10 px
        {"fling right", 0, {230, 241}, -1},
        {"fling right from the first", 0, {215, 226}, -1},
        {"slow right", -1, {230, 240}, 0},
        {"long drag left", 0, {150, 100, 50, 0, -50, -100, -120}, 3},  // 320 px: past nearly three items
    };
    for (const auto& count : kCounts) {
        for (const auto& c : cases) {
            const int n = count.n;
            SCOPED_TRACE(std::string(c.name) + ", items: " + std::to_string(n));
            Carousel k(400, 700, 1, n);
            k.create();
            int start = c.start < 0 ? std::max(0, n - 1) : c.start;
            k.loop->set_position(start);
            k.frames();
            k.drag(200, c.path);
            // Without items the band is empty, so the press was not the carousel's.
            EXPECT_EQ(k.loop->valid_click, n == 0);
            k.frames(60);
            if (n == 0) {
                EXPECT_EQ(k.loop->get_position(), 0);
                continue;
            }
            // One item has nowhere to go but back to the centre.
            int target = n == 1 ? 0 : ((start + c.step) % n + n) % n;
            EXPECT_EQ(k.loop->get_position(), target);
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(k.items[i]->x(), slotOf(i, target, n, 200, 120, count.right)) << "item " << i;
            for (int i = 0; i < n; ++i) EXPECT_EQ(k.loop->circles()[i]->showsDisc(), i == target) << "dot " << i;
            EXPECT_TRUE(k.faults.empty());
        }
    }
}

TEST(SwiperLoopTest, AClickIsAPressThatMovesAtMostFivePixelsWithinTwoSeconds) {
    struct Case {
        const char* name;
        double dx, dy;
        double holdMs;
        bool valid;
    };
    const Case cases[] = {
        {"still", 0, 0, 0, true},           {"five sideways", 5, 0, 0, true},
        {"six sideways", 6, 0, 0, false},   {"six back", -6, 0, 0, false},
        {"vertical drag", 0, 300, 0, true}, {"held under 2 s", 0, 0, 1850, true},
        {"held over 2 s", 0, 0, 2100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Carousel k(400, 700, 1, 3);
        k.create();
        bool seen = false, validAtClick = false;
        k.items[0]->addEventListener(platform::events::CLICK, [&](platform::Event&) {
            seen = true;
            validAtClick = k.loop->valid_click;
        });
        k.stage->pointerDown(200, 50);
        k.frames();
        k.stage->pointerMove(200 + c.dx, 50 + c.dy);
        k.frames();
        if (c.holdMs > 0) platform::runtime().advanceMs(c.holdMs);
        // Released back where it went down, so the click reaches the item whatever the drag.
        k.stage->pointerUp(200, 50);
        EXPECT_TRUE(seen);
        EXPECT_EQ(validAtClick, c.valid);
        k.frames();
        EXPECT_EQ(k.loop->valid_click, c.valid);
    }
}

TEST(SwiperLoopTest, ANewPressAfterADragIsAClickAgain) {
    Carousel k(400, 700, 1, 8);
    k.create();
    k.drag(200, {150, 100});
    EXPECT_FALSE(k.loop->valid_click);
    k.frames(60);
    k.stage->pointerDown(200, 50);
    EXPECT_TRUE(k.loop->valid_click);
    k.stage->pointerUp(200, 50);
    k.frames();
    EXPECT_TRUE(k.loop->valid_click);
}

TEST(SwiperLoopTest, APressOutsideItsBandDoesNotMoveIt) {
    Carousel k(400, 700, 1, 8);
    k.loop->setY(100);
    k.create();
    auto before = k.xs();
    // The band runs from y 100 to 100 + items and dots; both ends count.
    double bottom = 100 + k.loop->height();
    k.drag(200, {150, 100}, 99);
    k.frames(30);
    EXPECT_EQ(k.xs(), before);
    k.drag(200, {150, 100}, bottom + 1);
    k.frames(30);
    EXPECT_EQ(k.xs(), before);
    k.drag(200, {150, 100}, bottom);
    k.frames(30);
    EXPECT_NE(k.xs(), before);
}

TEST(SwiperLoopTest, AReleaseBeforeTheFirstDraggedFrameMovesNothing) {
    Carousel k(400, 700, 1, 8);
    k.create();
    auto before = k.xs();
    k.stage->pointerDown(200, 50);
    k.stage->pointerMove(120, 50);
    k.stage->pointerUp(120, 50);
    k.frames(30);
    EXPECT_EQ(k.xs(), before);
    EXPECT_EQ(k.loop->get_position(), 0);
}

TEST(SwiperLoopTest, SetPositionCentresAtOnceAndTheDotsFollowAtTheNextFrame) {
    Carousel k(400, 700, 1, 8);
    k.create();
    k.loop->set_position(3);
    EXPECT_EQ(k.items[3]->x(), 200);
    EXPECT_EQ(k.loop->get_position(), 0);
    k.frames();
    EXPECT_EQ(k.loop->get_position(), 3);
    EXPECT_TRUE(k.loop->circles()[3]->showsDisc());
    EXPECT_FALSE(k.loop->circles()[0]->showsDisc());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(k.items[i]->x(), slotOf(i, 3, 8, 200, 120, 920));
    // Outside the list: nothing moves.
    k.loop->set_position(8);
    k.loop->set_position(-1);
    EXPECT_EQ(k.items[3]->x(), 200);
    EXPECT_EQ(k.loop->auto_swipe(8, 0), 0);
}

TEST(SwiperLoopTest, AutoSwipeGlidesAtTheSlowestSpeedAndReturnsItsDuration) {
    struct Case {
        int w, h;
        double scale;
        double itemW;
        int to;
        double seconds;
    };
    const Case cases[] = {
        {1080, 1920, 2.7, 1080, 1, 2.1},          // stage-wide pages, gap 54, SPEED 540
        {720, 1260, 1.8, 264, 1, 300.0 / 360},    // 300 px at SPEED 360
        {720, 1260, 1.8, 264, 7, 300.0 / 360},    // the item to the left, the other way
        {720, 1260, 1.8, 264, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " to " + std::to_string(c.to));
        Carousel k(c.w, c.h, c.scale, 8, c.itemW);
        k.create();
        double seconds = k.loop->auto_swipe(c.to, 1);
        EXPECT_NEAR(seconds, c.seconds, 1e-9);
        int frames = static_cast<int>(std::round((1 + c.seconds) * 30));
        double half = std::floor(c.w / 2.0);
        k.frames(frames - 1);
        if (c.seconds > 0) {
            EXPECT_NE(k.items[c.to]->x(), half);
        }
        k.frames(2);
        EXPECT_EQ(k.items[c.to]->x(), half);
        k.frames();
        EXPECT_EQ(k.loop->get_position(), c.to);
    }
}

TEST(SwiperLoopTest, AReleaseGlidesAtTheDragSpeedOrTheSlowestSpeed) {
    // Scale 1.8: SPEED 360, gap 36; items 364 wide, so s = 400.
    struct Case {
        const char* name;
        int fps;
        std::vector<double> path;
        int target;
        int frames;  // the glide's duration in frames
    };
    const Case cases[] = {
        // Item 0 300 px left of the line, last frame 5 px: back at 360 px/s, 0.8333 s.
        {"slow", 30, {200, 100, 65, 60}, 0, 25},
        // Item 0 100 px left, last frame 20 px at 60 fps (1200 px/s): item 1 is 300 px away, 0.25 s.
        {"fling", 60, {320, 280, 260}, 1, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Carousel k(720, 1260, 1.8, 4, c.name == std::string("slow") ? 1000 : 364);
        platform::runtime().setFrameRate(c.fps);
        k.create();
        k.stage->pointerDown(360, 50);
        k.frames();
        for (double x : c.path) {
            k.stage->pointerMove(x, 50);
            k.frames();
        }
        k.stage->pointerUp(c.path.back(), 50);
        k.frames();  // the glide starts on the next frame
        k.frames(c.frames - 1);
        EXPECT_NE(k.items[c.target]->x(), 360);
        k.frames(2);
        EXPECT_EQ(k.items[c.target]->x(), 360);
        platform::runtime().setFrameRate(30);
    }
}

TEST(SwiperLoopTest, DisabledItIgnoresDragsAndEnabledItHearsThemAgain) {
    Carousel k(400, 700, 1, 8);
    k.create();
    auto before = k.xs();
    k.loop->disable();
    k.drag(200, {150, 100});
    k.frames(30);
    EXPECT_EQ(k.xs(), before);
    k.loop->enable();
    k.drag(200, {150, 139});
    k.frames(30);
    EXPECT_EQ(k.loop->get_position(), 1);
}

TEST(SwiperLoopTest, TweenOutDropsTheCentredItemAndShrinksTheRestAndCleanupEndsItAtOnce) {
    Carousel k(400, 700, 1, 5);
    k.loop->setY(100);
    k.create();
    k.loop->disable();
    k.loop->tweenOut(0.8);
    k.frames(3);
    // Back-in: it first rises a little.
    EXPECT_LT(k.items[0]->y(), 0);
    EXPECT_LT(k.items[1]->scaleX(), 1);
    k.loop->cleanup();
    EXPECT_EQ(k.items[0]->y(), 600);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(k.items[i]->scaleX(), 0);
        EXPECT_EQ(k.items[i]->scaleY(), 0);
    }
    for (auto& dot : k.loop->circles()) EXPECT_EQ(dot->scaleX(), 0);
    k.loop->enable();
    k.loop->cleanup();
    k.drag(200, {150, 100});
    EXPECT_EQ(k.items[1]->x(), 320);
}

TEST(SwiperLoopTest, APressStopsAGlideWhereItIs) {
    Carousel k(400, 700, 1, 8);
    k.create();
    k.loop->auto_swipe(2, 0);
    k.frames(10);
    double x = k.items[2]->x();
    EXPECT_LT(x, 440);
    EXPECT_GT(x, 200);
    k.stage->pointerDown(100, 50);
    k.frames(30);
    EXPECT_NEAR(k.items[2]->x(), x, 1);  // laid out again in whole pixels
    k.stage->pointerUp(100, 50);
    k.frames(60);
    EXPECT_EQ(k.items[k.loop->get_position()]->x(), 200);
}

TEST(SwiperLoopTest, AGlideOutlivesNoCarousel) {
    auto stage = platform::Stage::create(400, 700);
    std::vector<std::shared_ptr<platform::Sprite>> items;
    {
        auto loop = make<SwiperLoop>(400, 700, [](int v) { return v; });
        stage->addChild(loop);
        for (int i = 0; i < 3; ++i) {
            auto item = make<platform::Sprite>();
            item->graphics().drawRect(-50, 0, 100, 100);
            items.push_back(item);
        }
        loop->create(items);
        loop->auto_swipe(1, 0.5);
        stage->removeChildren();
    }
    platform::runtime().advanceFrames(60);
    stage->pointerDown(200, 50);
    stage->pointerUp(200, 50);
    platform::runtime().advanceFrames(2);
    EXPECT_EQ(items[1]->x(), -40);
}

}  // namespace
