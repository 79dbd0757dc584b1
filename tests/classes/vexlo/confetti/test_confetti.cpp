/*
 * Runs the confetti layer on a simulated phone and checks where its pieces start, how they fall
 * and return, and when they stop. Each test first calls phoneOf, which sets the screen size that
 * the speeds scale with, and then usually layer, which puts a started layer on the stage. Frames
 * are driven either through the runtime or by calling update directly, and the tests read the
 * pieces back from confetti_vec.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AllocationCount.h"
#include "support/game/Phone.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/confetti/Confetti.h"
#include "classes/vexlo/confetti/ConfettiManager.h"
#include "platform/core/Runtime.h"
#include "platform/io/KeyValueStore.h"

namespace {

using platform::Rectangle;

class ConfettiTest : public ::testing::Test {
protected:
    void TearDown() override { platform::KeyValueStore::closeAll(); }

    // A phone of that size with its saved state.
    phonetest::Phone& phoneOf(int w, int h) {
        // The old phone is destroyed before the next is built: assigning the make_unique result
        // alone would construct the second while the first still existed. Tests that loop over
        // screen sizes depend on this.
        platform::KeyValueStore::closeAll();
        phone_.reset();
        phone_ = std::make_unique<phonetest::Phone>(w, h);
        Save::init();
        return *phone_;
    }

    // The layer joins the stage before create and start, and the rectangle is in the layer's own
    // coordinates.
    std::shared_ptr<ConfettiManager> layer(phonetest::Phone& phone, const Rectangle& rect) {
        auto c = platform::make<ConfettiManager>();
        phone.stage->addChild(c);
        c->create(rect);
        c->start();
        return c;
    }

private:
    std::unique_ptr<phonetest::Phone> phone_;
};

// The limits are inclusive, and the top edge is left unchecked.
bool inside(const Confetti& piece) {
    const Rectangle& r = piece.rect();
    return piece.y() <= r.y + r.height && piece.x() >= r.x && piece.x() <= r.x + r.width;
}

}  // namespace

TEST_F(ConfettiTest, ThirtyPiecesStartOnTheTopEdgeWithSpeedsInTheirRanges) {
    auto& phone = phoneOf(540, 960);  // sf(1) = 1, sf(2) = 2, sf(5) = 6
    Rectangle rect{0, 200, 540, 700};
    auto c = platform::make<ConfettiManager>();
    c->create(rect);
    ASSERT_EQ(c->confetti_vec.size(), 30u);
    ASSERT_EQ(c->numChildren(), 30);
    for (int i = 0; i < 30; ++i) {
        auto& piece = *c->confetti_vec[static_cast<std::size_t>(i)];
        EXPECT_EQ(c->getChildAt(i).get(), static_cast<platform::DisplayObject*>(&piece));
        // The piece's own limit reaches half its height further down than the layer's: a piece 15
        // high gets 700 + 7 = 707.
        EXPECT_DOUBLE_EQ(piece.rect().height, 700 + std::floor(piece.height() / 2));
    }
    phone.stage->addChild(c);
    c->start();
    for (auto& piece : c->confetti_vec) {
        EXPECT_DOUBLE_EQ(piece->y(), 200);
        EXPECT_GE(piece->x(), 0);
        EXPECT_LT(piece->x(), 540);
        EXPECT_GE(piece->scaleX(), 0.5);
        EXPECT_LT(piece->scaleX(), 1);
        // Gravity runs from sf(2) to sf(5), wind from sf(1) to sf(2) in either direction, and spin
        // stays below sf(1), hence the absolute values.
        EXPECT_GE(piece->gravity(), 2);
        EXPECT_LT(piece->gravity(), 6);
        EXPECT_GE(std::abs(piece->wind()), 1);
        EXPECT_LT(std::abs(piece->wind()), 2);
        EXPECT_LT(std::abs(piece->rot()), 1);
    }
}

TEST_F(ConfettiTest, PiecesAreRecycledAtTheBottomAndAtEitherSide) {
    auto& phone = phoneOf(540, 960);
    // A narrow rectangle: drifting pieces leave by the sides long before the bottom.
    auto c = layer(phone, {200, 100, 60, 800});
    int sideways = 0, bottom = 0;
    for (int frame = 0; frame < 600; ++frame) {
        // Positions and speeds are copied before the frame, because a recycled piece no longer
        // shows where it left.
        std::vector<double> x, y, wind, gravity;
        for (auto& piece : c->confetti_vec) {
            x.push_back(piece->x());
            y.push_back(piece->y());
            wind.push_back(piece->wind());
            gravity.push_back(piece->gravity());
        }
        platform::runtime().runFrame();
        for (std::size_t i = 0; i < 30; ++i) {
            auto& piece = *c->confetti_vec[i];
            ASSERT_TRUE(inside(piece)) << "piece " << i << " frame " << frame;
            // Gravity is at least 2 here, so a piece that is higher than before must have been
            // recycled. One recycled while still at 100 ends at 100 again and is not counted.
            if (piece.y() >= y[i]) continue;
            // Recycled: back on the top edge at once, from wherever it left.
            EXPECT_DOUBLE_EQ(piece.y(), 100);
            // The move is replayed from the copies to find the side it left by. With x limits 200
            // to 260, a piece at 259.5 with wind 1.5 reaches 261 and counts as sideways, even if
            // it also passed the bottom.
            double movedX = x[i] + wind[i];
            const Rectangle& r = piece.rect();
            if (movedX < r.x || movedX > r.x + r.width)
                ++sideways;
            else if (y[i] + gravity[i] > r.y + r.height)
                ++bottom;
            else
                ADD_FAILURE() << "piece " << i << " recycled inside the rectangle";
        }
    }
    EXPECT_GT(sideways, 0);
    // More than 30 returns among 30 pieces means that at least one piece was recycled more than
    // once.
    EXPECT_GT(bottom + sideways, 30);
}

TEST_F(ConfettiTest, NothingWhenAnimationsAreOff) {
    auto& phone = phoneOf(540, 960);
    Save::play_anim(false);
    auto c = layer(phone, {0, 0, 540, 960});
    EXPECT_TRUE(c->confetti_vec.empty());
    EXPECT_EQ(c->numChildren(), 0);
    platform::runtime().advanceFrames(3);
    auto& frame = phone.render();
    EXPECT_EQ(frame.getPixel32(270, 480), phone.stage->color() | 0xff000000u);
}

TEST_F(ConfettiTest, FramesAllocateNothing) {
    auto& phone = phoneOf(540, 960);
    auto c = layer(phone, {0, 0, 540, 960});
    // One update runs uncounted, so that anything allocated only on the first pass does not fail
    // the test.
    c->update();
    alloccount::allocations = 0;
    alloccount::counting = true;
    for (int i = 0; i < 300; ++i) c->update();
    // Counting stops before the expectation, since the test framework may allocate too.
    alloccount::counting = false;
    EXPECT_EQ(alloccount::allocations.load(), 0);
}

TEST_F(ConfettiTest, LeavingTheStageStopsItForGood) {
    auto& phone = phoneOf(540, 960);
    auto c = layer(phone, {0, 0, 540, 960});
    platform::runtime().advanceFrames(5);
    EXPECT_TRUE(c->running());
    phone.stage->removeChild(c.get());
    EXPECT_FALSE(c->running());
    std::vector<double> y;
    for (auto& piece : c->confetti_vec) {
        EXPECT_TRUE(piece->paused());
        y.push_back(piece->y());
    }
    phone.stage->addChild(c);
    c->start();
    platform::runtime().advanceFrames(5);
    // Adding the layer again and calling start does not revive it: the heights are exactly those
    // noted at removal.
    for (std::size_t i = 0; i < 30; ++i) EXPECT_EQ(c->confetti_vec[i]->y(), y[i]);
}

TEST_F(ConfettiTest, SmallScreensLoseSpinThenDrift) {
    struct Case {
        int w, h;
        double maxWind, maxRot, maxGravity;
    };
    // 300 x 500: scale 0.71, sf(1) = 0. 180 x 320: scale 0.45, sf(2) = 0 too.
    for (Case k : {Case{300, 500, 1, 0, 3}, Case{180, 320, 0, 0, 2}}) {
        SCOPED_TRACE(k.w);
        auto& phone = phoneOf(k.w, k.h);
        auto c = layer(phone, {0, 0, double(k.w), double(k.h)});
        for (auto& piece : c->confetti_vec) {
            EXPECT_EQ(piece->rot(), 0);
            // The bound is inclusive because a maximum of 0 could not be met by a strict
            // comparison.
            EXPECT_LE(std::abs(piece->wind()), k.maxWind);
            if (k.maxWind == 0) {
                EXPECT_EQ(piece->wind(), 0);
            }
            EXPECT_LT(piece->gravity(), k.maxGravity);
        }
    }
}
