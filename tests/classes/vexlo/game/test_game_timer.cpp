/*
 * Runs a round's clock on simulated time and checks its fill, its red blinking, its time-up signal
 * and the falling score marker against the elapsed share of the round. The fixture's clock()
 * builds a timer, listens to it and may attach a marker; start_game() then sets it going, and the
 * pause, resume and stop calls act on it from there. Times are read from the phone's global clock,
 * not from the timer's start, so a test that compares times for a second timer resets that clock
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "classes/vexlo/game/GameTimer.h"
#include "classes/vexlo/game/PlayContent.h"
#include "classes/vexlo/game/ScoreCountDown.h"
#include "classes/vexlo/ui/CurrencyText.h"
#include "platform/core/Runtime.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"

namespace {

using phonetest::Phone;

// 540 x 960: the bar background (100 x 10) scaled to the width is 54 high.
class ClockTest : public ::testing::Test {
protected:
    // The default of -1 leaves the marker out, while 0 would still make one. The fixture keeps the
    // marker, so it can be read after its clock is gone.
    std::shared_ptr<GameTimer> clock(int value = -1) {
        auto t = platform::make<GameTimer>();
        // The listener holds the clock weakly: a shared pointer stored in the clock's own signal
        // would keep the clock alive.
        t->signal.add([this, w = std::weak_ptr<GameTimer>(t)] {
            ups.push_back(Phone::now());
            if (auto c = w.lock()) fullAtTimeUp = c->answer_bar()->x();
        });
        t->setup();
        phone.stage->addChild(t);
        if (value > -1) {
            marker = platform::make<ScoreCountDown>();
            marker->scoreCount = value;
            t->setup_countdown(marker);
            phone.stage->addChild(marker);
        }
        return t;
    }
    // Frame by frame until `until` seconds, noting when the red fill changes.
    std::vector<double> redChanges(GameTimer& t, double until) {
        std::vector<double> changes;
        bool red = t.answer_bar_red()->visible();
        // Stopping 1 ms short keeps a rounding error in the clock from adding an extra frame.
        while (Phone::now() < until * 1000 - 1) {
            Phone::frames(1);
            if (t.answer_bar_red()->visible() != red) {
                red = !red;
                // Rounded to hundredths of a second: 14000.4 ms becomes 1400, then 14.0.
                changes.push_back(std::round(Phone::now() / 10) / 100);
            }
        }
        return changes;
    }

    Phone phone{540, 960, playtest::content()};
    std::shared_ptr<ScoreCountDown> marker;
    std::vector<double> ups;
    // Starts at a value the fill does not have at time-up, so a signal that never came cannot pass
    // for a full bar.
    double fullAtTimeUp = -1;
};

TEST_F(ClockTest, TheFillCrossesTheBarInTheTimeAndTheTimeIsUpOnce) {
    auto t = clock();
    EXPECT_EQ(t->barHeight, 54);
    EXPECT_EQ(t->answer_bar()->x(), -540);
    EXPECT_DOUBLE_EQ(t->answer_bar()->width(), 540);
    EXPECT_DOUBLE_EQ(t->answer_bar()->height(), 54);
    EXPECT_FALSE(t->answer_bar_red()->visible());
    t->start_game(20);
    Phone::seconds(10);
    EXPECT_NEAR(t->answer_bar()->x(), -270, 1e-6);
    EXPECT_NEAR(t->answer_bar_red()->x(), -270, 1e-6);
    EXPECT_NEAR(t->progress(), 0.5, 1e-9);
    // Thirty frames make a second, so 299 of them stop one frame short of 20 s.
    Phone::frames(299);
    EXPECT_TRUE(ups.empty());
    Phone::frames(1);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_NEAR(ups[0], 20000, 1);
    EXPECT_EQ(fullAtTimeUp, 0);  // the owner hears it with the bar full
    EXPECT_EQ(t->signal.numListeners(), 0u);
    // A finished clock must stay finished: resuming it may neither signal again nor start new
    // tweens.
    t->resume_game();
    Phone::seconds(5);
    EXPECT_EQ(ups.size(), 1u);
    EXPECT_EQ(platform::Tween::activeCount(), 0u);
    EXPECT_EQ(platform::DelayedCall::activeCount(), 0u);
}

TEST_F(ClockTest, TheFillBlinksRedFrom70PercentAtAQuickeningPace) {
    struct Case {
        int seconds;
        std::vector<double> changes;
    };
    // The first change comes at 70% of the round: 14 s of 20, 42 s of 60. The gaps after it are
    // the same for both lengths: 1.0 s once, then 0.8, 0.6 and 0.4 s twice each, then 0.2 s from
    // there on.
    const Case cases[] = {
        {20, {14.0, 15.0, 15.8, 16.6, 17.2, 17.8, 18.2, 18.6, 18.8, 19.0, 19.2, 19.4, 19.6, 19.8}},
        {60, {42.0, 43.0, 43.8, 44.6, 45.2, 45.8, 46.2, 46.6, 46.8, 47.0, 47.2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        platform::runtime().resetClock();
        auto t = clock();
        t->start_game(c.seconds);
        // The short round is watched for 1 s past its end to show that no change follows; the long
        // one only until the 0.2 s pace is reached.
        auto changes = redChanges(*t, c.seconds == 20 ? 21 : 47.3);
        EXPECT_EQ(changes, c.changes);
        EXPECT_DOUBLE_EQ(t->flash_delay(), 0.2);
        // Leaving the stage does not stop a clock, and the 60 s one is still running here.
        t->stop_game();
        phone.stage->removeChild(t);
    }
}

TEST_F(ClockTest, PausedTimeIsNotCounted) {
    {
        SCOPED_TRACE("paused at once, resumed 10 s later: everything counts from the resume");
        auto t = clock();
        t->start_game(60);
        t->pause_game();
        Phone::seconds(10);
        EXPECT_EQ(t->answer_bar()->x(), -540);
        t->resume_game();
        // The 10 s pause plus 70% of 60 s puts the first change at 52 s.
        auto changes = redChanges(*t, 52.5);
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes[0], 52.0);
        // Brings the time to 69.9 s, just before the end at 10 + 60 s.
        Phone::seconds(17.4);
        EXPECT_TRUE(ups.empty());
        Phone::seconds(0.2);
        ASSERT_EQ(ups.size(), 1u);
        EXPECT_NEAR(ups[0], 70000, 1);
        phone.stage->removeChild(t);
    }
    {
        SCOPED_TRACE("paused while red: the colour stays and the blink waits");
        platform::runtime().resetClock();
        ups.clear();
        auto t = clock();
        t->start_game(20);
        // The fill is red since 14.0 s and due to change at 15.0 s, so the pause falls in the
        // middle of a blink with half a second left.
        Phone::seconds(14.5);
        ASSERT_TRUE(t->answer_bar_red()->visible());
        double x = t->answer_bar()->x();
        t->pause_game();
        Phone::seconds(3);
        EXPECT_TRUE(t->answer_bar_red()->visible());
        EXPECT_EQ(t->answer_bar()->x(), x);
        t->resume_game();
        auto changes = redChanges(*t, 23.1);
        EXPECT_EQ(changes.front(), 18.0);  // the 15.0 change, 3 s later
        ASSERT_EQ(ups.size(), 1u);
        EXPECT_NEAR(ups[0], 23000, 1);
    }
}

TEST_F(ClockTest, AClockStoppedBeforeTheEndNeverSignals) {
    auto t = clock();
    t->start_game(20);
    Phone::seconds(15);
    // 15 s is itself a moment of colour change, so the colour is read here and not assumed.
    bool red = t->answer_bar_red()->visible();
    double x = t->answer_bar()->x();
    t->stop_game();
    t->resume_game();
    Phone::seconds(10);
    EXPECT_TRUE(ups.empty());
    EXPECT_EQ(t->answer_bar()->x(), x);  // it keeps its look
    EXPECT_EQ(t->answer_bar_red()->visible(), red);
    t->start_game(20);  // a stopped clock does not start again
    Phone::seconds(21);
    EXPECT_TRUE(ups.empty());
}

TEST_F(ClockTest, ItRunsOnOffTheDisplayButNothingOfItOutlivesIt) {
    auto t = clock(300);
    t->start_game(20);
    Phone::seconds(1);
    phone.stage->removeChild(t);  // its owner must stop it
    Phone::seconds(19.1);
    EXPECT_EQ(ups.size(), 1u);

    ups.clear();
    auto u = clock(300);
    auto fill = u->answer_bar();  // held elsewhere, the fill still may not end the round
    u->start_game(20);
    Phone::seconds(5);
    // Once the stage and the test let go, a tween or delayed call that still owned the clock would
    // show up as a pointer that has not expired.
    std::weak_ptr<GameTimer> gone = u;
    phone.stage->removeChild(u);
    u.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(platform::Tween::activeCount(), 0u);
    EXPECT_EQ(platform::DelayedCall::activeCount(), 0u);
    Phone::seconds(20);
    EXPECT_TRUE(ups.empty());
    // The value stands where the clock died, at 5 s of 20: 300 x 0.75 = 225.
    EXPECT_EQ(marker->score(), 225);
}

TEST_F(ClockTest, TheMarkerFallsWithTheClockAndRidesTheFillsEdge) {
    auto t = clock(300);
    ASSERT_TRUE(marker->drawing());
    EXPECT_FALSE(marker->drawing()->visible());
    EXPECT_EQ(marker->score(), 300);  // before the start: the full value
    t->start_game(20);
    EXPECT_TRUE(marker->drawing()->visible());
    EXPECT_EQ(marker->score(), 300);  // a solve before the first update
    struct Step {
        double at;
        int score;
        double lineX;
    };
    // Score and line position are both cut to whole numbers. At 13.3 s the progress is 0.665,
    // which gives 300 x 0.335 = 100.5, so 100, and 540 x 0.665 = 359.1, so 359.
    for (Step s : {Step{5, 225, 135}, Step{13.3, 100, 359}, Step{19.99, 0, 539}}) {
        SCOPED_TRACE(s.at);
        // The steps give times since the start, so only the difference from the present time is
        // advanced.
        platform::runtime().advanceMs(s.at * 1000 - Phone::now());
        EXPECT_EQ(marker->score(), s.score);
        EXPECT_EQ(marker->drawing()->x(), s.lineX);
        auto amount = marker->amount()->getBounds(marker->drawing().get());
        EXPECT_NEAR(amount.x + amount.width / 2, 0, 1);  // centred on the line
        EXPECT_EQ(amount.y, 54 + 13);
    }
    // Paused, the value stands still.
    platform::runtime().resetClock();
    auto u = clock(60);
    u->start_game(60);
    Phone::seconds(0.5);
    EXPECT_EQ(marker->score(), 59);
    u->pause_game();
    Phone::seconds(10);
    EXPECT_EQ(marker->score(), 59);
    u->resume_game();
    // 0.5 + 29.5 s of running time is half the round, so half of 60 is left; the 10 s pause does
    // not count.
    Phone::seconds(29.5);
    EXPECT_EQ(marker->score(), 30);
}

TEST_F(ClockTest, TheMarkersValueAtAGivenProgressNeverBelowZero) {
    struct Case {
        int full;
        double progress;
        int score;
    };
    // Fractions are cut, not rounded: 37 x 0.5 = 18.5 gives 18. Progress outside 0 to 1 is held at
    // the ends, so 1.5 pays 0 and -1 pays the full 300.
    for (Case c : {Case{300, 0.25, 225}, Case{300, 0.665, 100}, Case{75, 0.4, 45}, Case{37, 0.5, 18},
                   Case{60, 0.5 / 60, 59}, Case{300, 1, 0}, Case{300, 1.5, 0}, Case{300, -1, 300}}) {
        SCOPED_TRACE(std::to_string(c.full) + " at " + std::to_string(c.progress));
        ScoreCountDown m;
        m.scoreCount = c.full;
        // The first argument is the same in each case, so the score can differ only through the
        // full value and the progress.
        m.score_update(10, c.progress);
        EXPECT_EQ(m.score(), c.score);
    }
    ScoreCountDown none;  // no full value: nothing drawn, and nothing to pay
    none.setup({-540, 0, 540, 54});
    EXPECT_FALSE(none.drawing());
    EXPECT_EQ(none.score(), 0);
}

}  // namespace
