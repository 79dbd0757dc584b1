/*
 * Drives a BitmapFlip on a 200 x 120 stage and checks both halves of its card turn: a picture of
 * the front narrows to a line, then a mirrored picture of the back widens out of it. The fixture
 * puts the flip on the stage and counts its signals; a test calls start(), moves the runtime's
 * clock on and looks at the snapshot shown at that moment. The tests advance the clock themselves,
 * so tween values can be compared at known times.
 */
#include <gtest/gtest.h>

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
#include "tesmo/bitmap/BitmapFlip.h"
#include "support/Reset.h"

namespace {

using platform::make;

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kYellow = 0xFFFFFF00;

// A 100 x 60 card side drawn left of its origin (bounds from x = -50): left half one colour,
// right half another.
std::shared_ptr<platform::Sprite> side(std::uint32_t left, std::uint32_t right) {
    auto s = make<platform::Sprite>();
    // The colours carry an alpha byte so that they compare directly with getPixel32, while the
    // fill takes plain RGB: 0xFFFF0000 becomes 0xFF0000.
    s->graphics().beginFill(left & 0xFFFFFF);
    s->graphics().drawRect(-50, 0, 50, 60);
    s->graphics().endFill();
    s->graphics().beginFill(right & 0xFFFFFF);
    s->graphics().drawRect(0, 0, 50, 60);
    s->graphics().endFill();
    return s;
}

class BitmapFlipTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetRuntime();
        platform::setUncaughtErrorHook([this](const std::string&, const std::string& m) { faults.push_back(m); });
        stage = platform::Stage::create(200, 120);
        stage->setColor(0x000000);
        flip = make<BitmapFlip>();
        stage->addChild(flip);
        flip->signal.add([this] { ++signals; });
    }
    void TearDown() override {
        stage->removeChildren();
        support::resetRuntime();
        // Checked last, so that a fault reported while the stage is being emptied fails the test
        // too.
        EXPECT_TRUE(faults.empty());
    }
    void start() { flip->flip_movieclip(*front, *back, 20, 30); }

    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<BitmapFlip> flip;
    std::shared_ptr<platform::Sprite> front = side(kRed, kBlue);
    std::shared_ptr<platform::Sprite> back = side(kGreen, kYellow);
    int signals = 0;
    std::vector<std::string> faults;
};

TEST_F(BitmapFlipTest, TheFirstHalfNarrowsThePictureOfTheFrontOntoItsCentreLine) {
    start();
    auto a = flip->shownSnapshot();
    ASSERT_TRUE(a);
    auto pixels = a->bitmapData();
    EXPECT_EQ(pixels->width(), 100);
    EXPECT_EQ(pixels->height(), 60);
    // Drawn from the corner of the front's own bounds, not from its origin.
    EXPECT_EQ(pixels->getPixel32(1, 30), kRed);
    EXPECT_EQ(pixels->getPixel32(98, 30), kBlue);
    EXPECT_EQ(a->x(), 20);
    EXPECT_EQ(a->y(), 30);
    // Each half lasts about 300 ms. Halfway through the first, the 100 wide picture is at scale
    // 0.5, and x has moved from 20 to 45 to keep the centre line at 70. The tolerances allow for
    // the clock moving in whole frames.
    platform::runtime().advanceMs(150);
    EXPECT_NEAR(a->scaleX(), 0.5, 0.07);
    EXPECT_NEAR(a->x(), 45, 4);
    // 320 ms in all: the second half has begun, so the front's pixels are freed and another
    // snapshot has taken their place.
    platform::runtime().advanceMs(170);
    EXPECT_TRUE(pixels->disposed());
    EXPECT_NE(flip->shownSnapshot(), a);
    EXPECT_EQ(signals, 0);
}

TEST_F(BitmapFlipTest, TheSecondHalfWidensTheMirroredBackSoItReadsTheRightWayRound) {
    start();
    platform::runtime().advanceMs(310);
    auto b = flip->shownSnapshot();
    ASSERT_TRUE(b);
    // Mirrored: the back's right half on the picture's left.
    EXPECT_EQ(b->bitmapData()->getPixel32(1, 30), kYellow);
    EXPECT_EQ(b->bitmapData()->getPixel32(98, 30), kGreen);
    // A negative scale draws the picture leftwards from x. As the scale goes from 0 to -1, x goes
    // from the centre line at 70 towards 120, and the second mirroring cancels the one in the
    // pixels.
    EXPECT_LE(b->scaleX(), 0);
    EXPECT_GE(b->x(), 70);
    platform::runtime().advanceMs(220);
    ASSERT_EQ(flip->shownSnapshot(), b);
    EXPECT_LT(b->scaleX(), -0.6);
    // On the stage the back's left half shows on the left of the card's box.
    auto& frame = stage->render();
    EXPECT_EQ(frame.getPixel32(40, 60), kGreen);
    EXPECT_EQ(frame.getPixel32(100, 60), kYellow);
    EXPECT_EQ(frame.getPixel32(22, 60), 0xFF000000);  // not yet as wide as the card
}

TEST_F(BitmapFlipTest, TheSignalComesOnceAfterTheWholeFlipAndTheSnapshotsAreFreed) {
    start();
    auto a = flip->shownSnapshot()->bitmapData();
    platform::runtime().advanceFrames(10);  // 30 frames a second: a third of a second
    auto b = flip->shownSnapshot()->bitmapData();
    platform::runtime().advanceFrames(6);  // 0.53 s
    EXPECT_EQ(signals, 0);
    platform::runtime().advanceFrames(5);  // 0.7 s
    EXPECT_EQ(signals, 1);
    EXPECT_TRUE(a->disposed());
    EXPECT_TRUE(b->disposed());
    EXPECT_EQ(flip->numChildren(), 0);
    platform::runtime().advanceMs(1000);
    EXPECT_EQ(signals, 1);
}

// 100 ms falls in the first half and 400 ms in the second, so removal is tried with either
// snapshot showing.
TEST_F(BitmapFlipTest, TakenOffTheStageMidFlipItNeverSignals) {
    for (double at : {100.0, 400.0}) {
        SCOPED_TRACE(at);
        // Called again by hand to give each pass a new stage and flip; signals is not reset, so it
        // stays 0 over both passes.
        SetUp();
        start();
        platform::runtime().advanceMs(at);
        auto shown = flip->shownSnapshot()->bitmapData();
        stage->removeChild(flip);
        platform::runtime().advanceMs(1000);
        EXPECT_EQ(signals, 0);
        EXPECT_TRUE(shown->disposed());
        EXPECT_FALSE(flip->shownSnapshot());
    }
}

}  // namespace
