/*
 * Plays the shuffle schedule of a nine-tile cover on a simulated phone and checks when tiles
 * blink, leave and are lit. A test starts the shuffle, and a frame-by-frame sampler turns the
 * tiles' visible flags into a log that is compared with times worked out by hand. All times come
 * from the one runtime clock, so the tests that loop over several schedules reset it before each
 * pass. The later tests cut a schedule short and check that no delayed call outlives it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "classes/vexlo/game/PlayContent.h"
#include "classes/vexlo/tiles/Tile.h"
#include "classes/vexlo/tiles/TileControl.h"
#include "platform/tween/DelayedCall.h"

namespace {

using phonetest::Phone;

// Milliseconds to seconds with two decimals, 2599.7 giving 2.6. Computed expected times go through
// the same round-then-divide-by-100, so both sides end as the same double and can be compared
// exactly.
double rounded(double ms) { return std::round(ms / 10) / 100; }

// 540 x 960: the picture area 540 x 303.75 at the top; tiles of 180 x 101.25.
class TilesTest : public ::testing::Test {
protected:
    std::shared_ptr<TileControl> tiles() {
        auto t = platform::make<TileControl>();
        t->setup_cover({0, 0, 540, 303.75});
        phone.stage->addChild(t);
        return t;
    }

    // Frame by frame until `until` seconds: when each tile last went out of sight, every time a
    // tile came back during its blink, whether the tile blinking was lit, and when the schedule
    // ended.
    struct Log {
        std::vector<double> gone;  // in the order they went
        std::vector<double> back;
        std::vector<bool> litWhenBlinking;
        double ended = -1;
        bool litOnLastTile = true;
    };
    // Call it right after start_shuffle: until is a reading of the runtime clock, not a duration,
    // and a tile already out at the first look is logged from its next change.
    Log run(TileControl& t, double until) {
        Log log;
        std::vector<bool> seen(9);
        for (int i = 0; i < 9; ++i) seen[i] = t.tile_vector()[i]->visible();
        std::vector<double> lastHidden(9, -1);
        bool lastLit = false;
        auto sample = [&] {
            double at = rounded(Phone::now());
            for (int i = 0; i < 9; ++i) {
                auto& tile = *t.tile_vector()[i];
                if (seen[i] && !tile.visible()) {
                    // lastHidden is still -1 the first time a tile is seen to go, so a tile adds
                    // one entry however often it blinks. The highlight keeps its own visible flag
                    // while its tile is hidden, so it can be read here.
                    if (lastHidden[i] < 0) log.litWhenBlinking.push_back(tile.highlight->visible());
                    lastHidden[i] = at;
                }
                if (!seen[i] && tile.visible()) log.back.push_back(at);
                seen[i] = tile.visible();
            }
            // Once the highlight reaches the last tile it stays on it.
            if (t.remaining() == 1)
                for (auto& tile : t.tile_vector()) {
                    if (!tile->visible()) continue;
                    if (tile->highlight->visible()) lastLit = true;
                    else if (lastLit) log.litOnLastTile = false;
                }
            if (log.ended < 0 && !t.running()) log.ended = at;
        };
        sample();
        while (Phone::now() < until * 1000 - 1) {
            Phone::frames(1);
            sample();
        }
        for (double h : lastHidden) log.gone.push_back(h);
        std::sort(log.gone.begin(), log.gone.end());
        return log;
    }

    Phone phone{540, 960, playtest::content()};
};

TEST_F(TilesTest, NineTilesOfTheirOwnPicturesCoverThePicture) {
    auto t = tiles();
    ASSERT_EQ(t->tile_vector().size(), 9u);
    const auto& frame = phone.render();
    for (int i = 0; i < 9; ++i) {
        int row = i / 3, col = i % 3;
        auto& tile = *t->tile_vector()[i];
        EXPECT_DOUBLE_EQ(tile.x(), col * 180);
        EXPECT_DOUBLE_EQ(tile.y(), row * 101.25);
        EXPECT_NEAR(tile.width(), 180, 1e-9);
        EXPECT_NEAR(tile.height(), 101.25, 1e-9);
        EXPECT_FALSE(tile.highlight->visible());
        EXPECT_EQ(frame.getPixel32(col * 180 + 90, int(row * 101.25 + 50)), playtest::tileColour(row + 1, col + 1));
    }
    EXPECT_EQ(frame.getPixel32(0, 50), playtest::kWhite);  // the outline and the borders
    EXPECT_EQ(frame.getPixel32(179, 150), playtest::kWhite);
}

TEST_F(TilesTest, OnATwentySecondLevelATileGoesEvery2Point2SecondsAfterTheFirst) {
    auto t = tiles();
    t->start_shuffle(20);
    EXPECT_NEAR(t->wait_time(), 622.2, 0.05);
    Log log = run(*t, 20);
    std::vector<double> gone = {0.4};
    // The second tile goes at 2.6 s and the ninth at 2.6 + 7 * 2.2 = 18.0 s; the schedule ends one
    // second later, at 19.0.
    for (int k = 2; k <= 9; ++k) gone.push_back(std::round((2.6 + (k - 2) * 2.2) * 100) / 100);
    EXPECT_EQ(log.gone, gone);
    EXPECT_EQ(log.ended, 19.0);
    // Each tile blinks once: out, back 0.2 s later, out for good 0.2 s after that.
    ASSERT_EQ(log.back.size(), 9u);
    for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(log.back[k], gone[k] - 0.2, 1e-9);
    // The first without the highlight, every later one picked by it.
    ASSERT_EQ(log.litWhenBlinking.size(), 9u);
    EXPECT_FALSE(log.litWhenBlinking[0]);
    for (std::size_t k = 1; k < 9; ++k) EXPECT_TRUE(log.litWhenBlinking[k]) << k;
    EXPECT_TRUE(log.litOnLastTile);
    EXPECT_TRUE(t->tile_vector()[t->current_num()]->highlight->visible());
    EXPECT_EQ(t->remaining(), 0);
    EXPECT_EQ(platform::DelayedCall::activeCount(), 0u);
}

TEST_F(TilesTest, ALevelOf14Point4SecondsOrLessHasNoRoaming) {
    for (int seconds : {10, 14}) {
        SCOPED_TRACE(seconds);
        platform::runtime().resetClock();
        auto t = tiles();
        t->start_shuffle(seconds);
        EXPECT_LT(t->wait_time(), 0);
        // Nine tiles 1.4 s apart need 0.4 + 8 * 1.4 = 11.6 s for both level lengths, so even the
        // 10 second level is followed for 13 s.
        Log log = run(*t, 13);
        std::vector<double> gone;
        for (int k = 1; k <= 9; ++k) gone.push_back(std::round((0.4 + (k - 1) * 1.4) * 100) / 100);
        EXPECT_EQ(log.gone, gone);
        EXPECT_EQ(log.ended, 12.6);
        phone.stage->removeChild(t);
    }
}

TEST_F(TilesTest, StoppedMidBlinkTheTilesStayAsTheyAre) {
    // The first tile is out from the start, back at 0.2 s and out for good at 0.4 s: 0.1 stops it
    // while hidden, 0.3 while shown.
    for (double at : {0.1, 0.3}) {
        SCOPED_TRACE(at);
        platform::runtime().resetClock();
        auto t = tiles();
        t->start_shuffle(20);
        Phone::seconds(at);
        int current = t->current_num();
        bool shown = t->tile_vector()[current]->visible();
        EXPECT_EQ(shown, at > 0.2);
        t->stop_shuffle();
        EXPECT_FALSE(t->running());
        Phone::seconds(5);
        EXPECT_EQ(t->tile_vector()[current]->visible(), shown);
        EXPECT_EQ(t->remaining(), shown ? 9 : 8);
        EXPECT_EQ(platform::DelayedCall::activeCount(), 0u);
        phone.stage->removeChild(t);
    }
}

TEST_F(TilesTest, RemovedOrDestroyedMidScheduleNothingOfItRunsOn) {
    auto t = tiles();
    t->start_shuffle(20);
    // The first tile went at 0.4 s and the second starts its blink at 2.2 s, so 1.7 s falls
    // between them.
    Phone::seconds(1.7);  // roaming
    ASSERT_TRUE(t->running());
    phone.stage->removeChild(t);
    EXPECT_FALSE(t->running());
    EXPECT_EQ(platform::DelayedCall::activeCount(), 0u);
    int left = t->remaining();
    Phone::seconds(20);
    EXPECT_EQ(t->remaining(), left);

    // This cover never joins the stage, so it is its destruction and not a removal that has to
    // cancel the calls.
    auto u = platform::make<TileControl>();
    u->setup_cover({0, 0, 540, 303.75});
    u->start_shuffle(20);
    Phone::seconds(3);
    std::weak_ptr<TileControl> gone = u;
    // u is the one owner the test holds; expired() then shows that no pending call was keeping the
    // cover alive.
    u.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(platform::DelayedCall::activeCount(), 0u);
    Phone::seconds(20);
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

}  // namespace
