/*
 * Plays the pyramid round and the pack's end screen through a simulated phone: taps, frames and
 * elapsed seconds go in, and screen state, stored scores and sounding music are read back. A climb
 * runs from the intro to choosing a box, then to its puzzle, and back to choosing one row higher
 * until the top is won or the clock runs out. Boxes are numbered 1 to 15 from the bottom, pyramid
 * positions are box minus 1, and layers run 1 to 5 upwards while rows run 5 to 1. Wins and
 * time-ups are mostly caused by dispatching the grid's or timer's signal, so no puzzle is solved.
 * Progress, the current level and the sound lists sit in static managers, so each case builds its
 * own phone and sets scores before it opens a screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../MenuPhone.h"
#include "classes/managers/CurrencyManager.h"
#include "classes/managers/scores/GameManager.h"
#include "classes/managers/scores/GoogleGamesManager.h"
#include "platform/services/GamesService.h"
#include "classes/screens/ScreenPack.h"
#include "classes/screens/game/ScreenGameEnd.h"
#include "classes/screens/game/ScreenGameMenu.h"
#include "classes/screens/game/ScreenGamePyramid.h"
#include "classes/vexlo/game/AnswerGrid.h"
#include "classes/vexlo/game/Cover.h"
#include "classes/vexlo/game/GameTimer.h"
#include "classes/vexlo/game/Pyramid.h"
#include "classes/vexlo/ui/CurrencyText.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "classes/vexlo/ui/buttons/nav/PassButton.h"
#include "platform/clip/MovieClip.h"
#include "platform/sound/Sound.h"
#include "platform/text/TextField.h"
#include "tesmo/sound/SoundInstance.h"

using menutest::MenuPhone;
using Phase = ScreenGamePyramid::Phase;

namespace {

// The screens over the generated content, with sound on a silent backend, on the first pack.
class ClimbPhone : public MenuPhone {
public:
    // The platform sound layer is started before SoundManager. The pack number is static and would
    // otherwise keep the value left by an earlier test.
    explicit ClimbPhone(int w = 540, int h = 960) : MenuPhone(w, h) {
        platform::Sound::init(platform::Sound::Backend::Null);
        SoundManager::init();
        PackManager::currentPackNum = 0;
    }
    // Runs before MenuPhone's own destructor. The screens go first, while the sound system they
    // may still use is up; then the remaining sounds stop, and the backend shuts down last.
    ~ClimbPhone() {
        StateManager::reset();
        SoundManager::stopAll();
        platform::Sound::shutdown();
    }
    // Looked up at each call instead of being kept, so it follows packVec if a restart replaces
    // the contents.
    PackInstance& pack() { return PackManager::packVec[0]; }
    PyramidInstance& pyr() { return pack().getPyramid(); }

    // The final round opened as the game menu opens it.
    std::shared_ptr<ScreenGamePyramid> open() {
        // The state call takes no arguments, so round and level are put in PackManager first. A
        // tap on the open pyramid in the game menu leaves the same pair, 5 and 0.
        PackManager::currentRoundNum = 5;
        PackManager::currentLevelNum = 0;
        StateManager::state<ScreenGamePyramid>();
        return screen<ScreenGamePyramid>();
    }
    // Tests the condition before each step, so one that already holds costs no frames, and gives
    // up after n steps. The condition is evaluated once more for the result, so it must have no
    // side effects. Running out returns false without failing the test, which is why callers wrap
    // it in an assertion.
    bool until(const std::function<bool()>& ok, int n = 600) {
        for (int i = 0; i < n && !ok(); ++i) frames();
        return ok();
    }
    // The intro loaded, then ended by a tap.
    void skipIntro(const std::shared_ptr<ScreenGamePyramid>& s) {
        // A failed ASSERT in a void helper returns from the helper, not from the test that called
        // it. The test then carries on with a screen that is not in the Choosing phase, so the
        // first failure reported is the one to read.
        ASSERT_TRUE(until([&] { return s->introClip() != nullptr; }));
        tap(5, 5);
        ASSERT_EQ(s->phase(), Phase::Choosing);
    }
    // centreOf answers in the pyramid's own coordinates, so the pyramid's position is added to get
    // a stage point. That sum is right as long as the pyramid is not scaled and its parent sits
    // unscaled at the stage origin.
    void tapBox(const std::shared_ptr<ScreenGamePyramid>& s, int box) {
        auto& p = *s->pyramid();
        platform::Point c = p.centreOf(box);
        tap(p.x() + c.x, p.y() + c.y);
    }
    // A box of the offered row chosen, on to its puzzle in play.
    void play(const std::shared_ptr<ScreenGamePyramid>& s, int box) {
        tapBox(s, box);
        ASSERT_TRUE(until([&] { return s->phase() == Phase::Playing; })) << "box " << box;
    }
    // Lists the name of every entry in the music list, repeats included. Comparing it with a
    // one-element vector therefore proves both that the right track is there and that the previous
    // one is gone.
    std::vector<std::string> music() {
        std::vector<std::string> ids;
        for (auto& m : SoundManager::musicVector()) ids.push_back(m->sndName());
        return ids;
    }
    // Several effects can overlap, so the climb test searches and counts in this list instead of
    // comparing it whole.
    std::vector<std::string> effects() {
        std::vector<std::string> ids;
        for (auto& m : SoundManager::soundVector()) ids.push_back(m->sndName());
        return ids;
    }
};

// The first box of a widget row (5 bottom .. 1 top): 1, 6, 10, 13, 15.
int firstBox(int row) { return std::array<int, 6>{0, 15, 13, 10, 6, 1}[row]; }

// Layers count from 1 and the strips from 0. The first text field among the strip's children is
// taken, and a strip without one gives an empty string, which fails the comparison with a number.
std::string stripText(const Pyramid& p, int layer) {
    for (auto& child : p.strips()[layer - 1]->children())
        if (auto t = std::dynamic_pointer_cast<platform::TextField>(child)) return t->text();
    return {};
}

}  // namespace

// A climb counts as a repeat when the bottom layer has been won before, whatever the higher layers
// hold. The wins are stored before the screen opens, because the flag and the five amounts are
// checked as soon as it stands.
TEST(PyramidRound, StripsShowTheListedPointsOrHalfOnARepeatClimb) {
    struct Case {
        const char* name;
        std::vector<int> won;  // pyramid positions won before the climb
        bool repeat;
    };
    const Case cases[] = {
        {"first climb", {}, false},
        {"bottom layer won", {0}, true},
        {"three layers won", {0, 5, 9}, true},
        {"only a higher layer won", {5}, false},  // the bottom layer still open: not a repeat
    };
    // A new phone per case keeps the wins of one case from turning the next into a repeat climb.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClimbPhone phone;
        for (int p : c.won) phone.pyr().setScore(p, phone.pyr().levelMaxScore(p));
        auto s = phone.open();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->played_before, c.repeat);
        EXPECT_EQ(phone.music(), std::vector<std::string>{SoundManager::loop_pyramid});
        for (int k = 1; k <= 5; ++k) {
            // LAYER_FIRST gives the first position of a layer, and its listed points stand for the
            // whole layer. The check for more than 0 keeps the comparison meaningful, since half
            // of 0 would equal the full value.
            int listed = phone.pyr().levelMaxScore(ScreenGamePyramid::LAYER_FIRST[k - 1]);
            ASSERT_GT(listed, 0);
            int want = c.repeat ? listed / 2 : listed;
            EXPECT_EQ(s->amounts[k - 1], want) << "layer " << k;
            EXPECT_EQ(stripText(*s->pyramid(), k), std::to_string(want)) << "layer " << k;
        }
    }
}

// Half of 151 is 75.5 and is stored as 75. An even value such as 2500 loses nothing.
TEST(PyramidRound, TheFractionIsCut) {
    EXPECT_EQ(ScreenGamePyramid::layerValue(151, true), 75);
    EXPECT_EQ(ScreenGamePyramid::layerValue(151, false), 151);
    EXPECT_EQ(ScreenGamePyramid::layerValue(2500, true), 1250);
}

TEST(PyramidRound, IntroClimbsTheDemoBoxesAndATapEndsItWithTheClockPaused) {
    ClimbPhone phone;
    auto s = phone.open();
    ASSERT_TRUE(phone.until([&] { return s->introClip() != nullptr; }));
    EXPECT_EQ(s->phase(), Phase::Intro);
    // Played on, the intro shows at least one chosen demo box before its end.
    bool demo = false;
    // The loop ends with the intro or after 400 steps, so an intro that hangs fails the phase
    // check below instead of blocking the run.
    for (int i = 0; i < 400 && s->phase() == Phase::Intro; ++i) {
        phone.frames();
        // highlightVec runs against the box numbers: box 15 is at index 0 and box 1 at index 14,
        // hence 15 - box here and in the tests below.
        for (int box : ScreenGamePyramid::DEMO_BOXES)
            if (s->pyramid()->highlightVec[15 - box]->visible()) demo = true;
    }
    EXPECT_TRUE(demo);
    EXPECT_EQ(s->phase(), Phase::Choosing);  // the last frame ended it
    for (int box : ScreenGamePyramid::DEMO_BOXES) EXPECT_FALSE(s->pyramid()->highlightVec[15 - box]->visible());
    // Choosing at leisure: the clock waits for the first puzzle.
    phone.seconds(90);
    // The 90 seconds exceed the 60 the clock allows, so a clock started by the intro or by the
    // offered row would have timed out by now.
    EXPECT_EQ(s->phase(), Phase::Choosing);
    EXPECT_FALSE(s->timedOut());
    EXPECT_EQ(s->timer()->x(), 0);
}

// Wins the first box of each row from the bottom up, by dispatching the grid's signal in place of
// a solved puzzle. On the repeat climb position 0 already holds its full listed value, and the win
// replaces it with the lower halved one.
TEST(PyramidRound, ClimbWinsEachLayerStoresItsValueAndTheTopOpensTheEnd) {
    for (bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "repeat climb" : "first climb");
        ClimbPhone phone;
        // The bottom layer alone is enough to make this a repeat climb.
        if (repeat) phone.pyr().setScore(0, phone.pyr().levelMaxScore(0));
        auto s = phone.open();
        phone.skipIntro(s);
        // Watches the screen without owning it, so the end of the test can tell whether anything
        // still holds on to it.
        std::weak_ptr<ScreenGamePyramid> weak = s;
        for (int row = 5; row >= 1; --row) {
            SCOPED_TRACE("row " + std::to_string(row));
            const int layer = 6 - row;
            phone.play(s, firstBox(row));
            const int p = firstBox(row) - 1;
            EXPECT_EQ(PackManager::currentLevelNum, p);
            const int listed = phone.pyr().levelMaxScore(p);
            EXPECT_EQ(s->scoreCount, repeat ? listed / 2 : listed);
            EXPECT_EQ(s->wordLimit, phone.pyr().getLevelWordLimit(p));
            EXPECT_FALSE(s->answer_str.empty());
            EXPECT_TRUE(s->passButton()->visible());
            // Clears earlier effects, so that the list read after the win holds what the win
            // itself started and the count of exactly one crowd sound is reliable.
            SoundManager::stopSFX();
            s->grid()->signal.dispatch();
            EXPECT_EQ(phone.pyr().getScore(p), s->scoreCount);
            // Saved at once: a new start reads it back.
            EXPECT_NE(Save::progress().find('/'), std::string::npos);
            auto fx = phone.effects();
            EXPECT_NE(std::find(fx.begin(), fx.end(), "pyramid_layer" + std::to_string(layer)), fx.end());
            // crowd_win_5 is left out because the end screen plays it. On the top row that screen
            // opens at once, so its sound is already in the list next to the layer's own.
            EXPECT_EQ(std::count_if(fx.begin(), fx.end(), [](auto& f) { return f.rfind("crowd_win_", 0) == 0 && f != "crowd_win_5"; }), 1);
            // The top win goes to the end screen, so there is no lower row to return from and no
            // Choosing phase to wait for.
            if (row == 1) break;
            EXPECT_EQ(s->current_layer, row - 1);
            EXPECT_FALSE(s->passButton()->visible());
            ASSERT_TRUE(phone.until([&] { return s->phase() == Phase::Choosing; }));
            EXPECT_TRUE(s->cover());
        }
        // The top layer won: the end screen at once with the winning music, and no time-up later.
        EXPECT_EQ(phone.current(), ScreenGameEnd::NAME);
        EXPECT_EQ(phone.music(), std::vector<std::string>{SoundManager::end_music_win});
        // The test's own pointer has to go first, or the weak pointer could not expire. The 70
        // seconds then outlast the 60 second clock, so a timer left running would show as a change
        // of screen.
        s.reset();
        phone.seconds(70);
        EXPECT_EQ(phone.current(), ScreenGameEnd::NAME);
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(phone.pyr().getNextLevel(), -1);
        // The streamed message is evaluated when the check fails, and then the list has at least
        // one entry, so front() is not reached on an empty list.
        EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
    }
}

// Passing costs time but not the puzzle: the same box gives the same answer again, on a newly
// built grid. The clock starts with the first puzzle and is not restarted by the second.
TEST(PyramidRound, PassBringsTheSameRowBackAndTheSamePuzzleWhileTheClockRuns) {
    ClimbPhone phone;
    auto s = phone.open();
    phone.skipIntro(s);
    phone.play(s, 3);
    const std::string answer = s->answer_str;
    // Copied before the pass, since the screen lets go of its grid then and the old one is still
    // needed for the comparisons.
    auto firstGrid = s->grid();
    phone.seconds(5);
    phone.tap(*s->passButton());
    EXPECT_FALSE(s->passButton()->visible());
    EXPECT_FALSE(s->grid());
    EXPECT_EQ(firstGrid->parent(), nullptr);
    EXPECT_FALSE(s->pyramid()->highlightVec[15 - 3]->visible());
    ASSERT_TRUE(phone.until([&] { return s->phase() == Phase::Choosing; }));
    EXPECT_EQ(s->current_layer, 5);
    // Box 3 is position 2, and -1 marks a position without a score, which differs from a score of
    // 0.
    EXPECT_EQ(phone.pyr().getScore(2), -1);  // nothing paid
    phone.play(s, 3);
    EXPECT_EQ(s->answer_str, answer);
    EXPECT_NE(s->grid(), firstGrid);
    // The clock kept running: 60 s from the first puzzle ends the climb.
    phone.seconds(60);
    EXPECT_TRUE(s->timedOut());
}

// The first tap on box 2 sets level 1 and stops the listening at once. The second tap, made before
// any puzzle is in play, must neither move the level to 3 nor light box 4.
TEST(PyramidRound, OnlyTheFirstTapOnTheRowCounts) {
    ClimbPhone phone;
    auto s = phone.open();
    phone.skipIntro(s);
    phone.tapBox(s, 2);
    EXPECT_FALSE(s->listeningToPyramid());
    phone.tapBox(s, 4);
    EXPECT_EQ(PackManager::currentLevelNum, 1);
    EXPECT_FALSE(s->pyramid()->highlightVec[15 - 4]->visible());
}

// Brings the climb to one of four moments, forces the time-up and checks that work already under
// way cannot revive the round. Three cases first win layer 1; the mid-puzzle case leaves it open,
// so its score stays unset.
TEST(PyramidRound, TimeUpEndsTheClimbWhereverItFalls) {
    enum class When { Choosing, MidPuzzle, Returning, Loading };
    struct Case {
        const char* name;
        When when;
    };
    const Case cases[] = {{"offered row", When::Choosing},
                          {"mid-puzzle", When::MidPuzzle},
                          {"during the return", When::Returning},
                          {"during a load", When::Loading}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClimbPhone phone;
        auto s = phone.open();
        phone.skipIntro(s);
        phone.play(s, 1);
        if (c.when == When::Choosing || c.when == When::Returning || c.when == When::Loading) {
            s->grid()->signal.dispatch();  // layer 1 won
            if (c.when != When::Returning) {
                ASSERT_TRUE(phone.until([&] { return s->phase() == Phase::Choosing; }));
                // Box 6 is the first of the second row. Its puzzle is still loading when the
                // time-up arrives, and position 5 is checked below for a score it must not get.
                if (c.when == When::Loading) phone.tapBox(s, 6);
            }
        }
        // Taken before the time-up, because the late win below needs the grid even if the screen
        // has dropped it. It may be empty, for instance while a row is offered.
        auto grid = s->grid();
        const int won = phone.pyr().getScore(0);
        // Dispatches the timer's signal directly, which places the time-up exactly in the chosen
        // moment instead of 60 seconds after the first puzzle.
        s->timer()->signal.dispatch();
        EXPECT_TRUE(s->timedOut());
        EXPECT_EQ(phone.music(), std::vector<std::string>{SoundManager::VX_SFX_Timeup1});
        EXPECT_FALSE(s->passButton()->visible());
        EXPECT_FALSE(s->listeningToPyramid());
        // Whatever was under way reopens nothing: no row offered, no puzzle armed.
        phone.seconds(2.5);
        // The mid-puzzle case is left out, because its puzzle was already in play when the time
        // ran out and its phase would say nothing about something having been reopened.
        if (c.when != When::MidPuzzle) {
            EXPECT_FALSE(s->listeningToPyramid());
            EXPECT_NE(s->phase(), Phase::Choosing);
            EXPECT_NE(s->phase(), Phase::Playing);
        }
        EXPECT_FALSE(s->passButton()->visible());
        // A late win is no win.
        if (grid) grid->signal.dispatch();
        // Compared with the value read before the time-up: the layer's prize where layer 1 was
        // won, and the unset score in the mid-puzzle case.
        EXPECT_EQ(phone.pyr().getScore(0), won);
        EXPECT_EQ(phone.pyr().getScore(5), -1);
        // The sting ends, the ambient loop starts and the end screen opens.
        ASSERT_TRUE(phone.until([&] { return phone.current() == ScreenGameEnd::NAME; }, 30 * 30));
        EXPECT_EQ(phone.music(), std::vector<std::string>{SoundManager::end_music_lose});
        EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
    }
}

// The clock does not run during the intro, so the signal is dispatched by hand. This covers the
// skip tap and the time-up meeting in the order that could otherwise still offer a row.
TEST(PyramidRound, ATimeUpDuringTheIntroOffersNoRowAndEndsThePack) {
    ClimbPhone phone;
    auto s = phone.open();
    ASSERT_TRUE(phone.until([&] { return s->introClip() != nullptr; }));
    s->timer()->signal.dispatch();
    EXPECT_TRUE(s->timedOut());
    phone.tap(5, 5);  // the skip finds nothing to open
    EXPECT_FALSE(s->listeningToPyramid());
    EXPECT_NE(s->phase(), Phase::Choosing);
    ASSERT_TRUE(phone.until([&] { return phone.current() == ScreenGameEnd::NAME; }, 30 * 30));
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

TEST(PyramidRound, TimeUpDuringTheIntroCannotHappenButBackLeavesCleanly) {
    ClimbPhone phone;
    auto s = phone.open();
    std::weak_ptr<ScreenGamePyramid> weak = s;
    ASSERT_TRUE(phone.until([&] { return s->introClip() != nullptr; }));
    phone.seconds(0.5);
    EXPECT_EQ(s->phase(), Phase::Intro);
    EXPECT_FALSE(s->timedOut());
    // Leaves while the intro is still playing. After 70 seconds the menu must still be current
    // with its ambient music, so neither the intro's end nor the clock may act for the screen that
    // went.
    StateManager::state<ScreenGameMenu>();
    s.reset();
    phone.seconds(70);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(phone.current(), ScreenGameMenu::NAME);
    EXPECT_EQ(phone.music(), std::vector<std::string>{SoundManager::VX_AMBIENT});
}

// Leaving between a win and the next row must keep the win and cancel the pending return.
TEST(PyramidRound, BackMidClimbKeepsTheWonLayersAndNothingFollows) {
    ClimbPhone phone;
    auto s = phone.open();
    phone.skipIntro(s);
    phone.play(s, 5);
    s->grid()->signal.dispatch();
    std::weak_ptr<ScreenGamePyramid> weak = s;
    StateManager::state<ScreenGameMenu>();  // during the 1.5 s wait
    s.reset();
    phone.seconds(70);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(phone.current(), ScreenGameMenu::NAME);
    EXPECT_EQ(phone.pyr().getScore(4), phone.pyr().levelMaxScore(4));
    phone.restart();
    // The win was made with box 5, position 4, yet it is read back at position 0. Both belong to
    // the bottom layer, and after a restart the win has to answer for the layer's first position.
    EXPECT_EQ(PackManager::packVec[0].getPyramid().getScore(0), PackManager::packVec[0].getPyramid().levelMaxScore(0));
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

// No other score exists in the pack, so the fund sent equals the listed prize of position 1 alone.
// Signed out, the win must leave no score on the board.
TEST(PyramidRound, AWonLayerSendsThePrizeFundToThePacksBoardWhenSignedIn) {
    for (bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        ClimbPhone phone;
        auto& games = platform::services::GamesService::instance();
        // The service is one shared instance, so it is configured afresh before and after each
        // pass. Otherwise the score from one pass could be found by the next.
        games.configure({});
        GameManager::create(phone.stage);
        if (signedIn) GameManager::signin();
        phone.frames(10);
        ASSERT_EQ(GameManager::isSignedIn(), signedIn);
        auto s = phone.open();
        phone.skipIntro(s);
        phone.play(s, 2);
        s->grid()->signal.dispatch();
        phone.frames(10);
        auto best = games.bestScore(GoogleGamesManager::boardOf(phone.pack().packID()));
        if (signedIn) {
            ASSERT_TRUE(best);
            EXPECT_EQ(*best, phone.pack().packScore());
            EXPECT_EQ(*best, phone.pyr().levelMaxScore(1));
        } else {
            EXPECT_FALSE(best);
        }
        GameManager::reset();
        games.configure({});
    }
}

// ---- the end of the pack ----

TEST(PackEnd, MusicFollowsTheTopLayer) {
    struct Case {
        std::vector<int> won;
        const char* music;
    };
    const Case cases[] = {{{0, 5, 9}, SoundManager::end_music_lose},
                          {{}, SoundManager::end_music_lose},
                          {{0, 5, 9, 12, 14}, SoundManager::end_music_win}};
    for (const auto& c : cases) {
        ClimbPhone phone;
        int fund = 0;
        for (int p : c.won) {
            phone.pyr().setScore(p, phone.pyr().levelMaxScore(p));
            fund += phone.pyr().levelMaxScore(p);
        }
        StateManager::state<ScreenGameEnd>();
        auto s = phone.screen<ScreenGameEnd>();
        ASSERT_TRUE(s);
        EXPECT_EQ(phone.music(), std::vector<std::string>{c.music});
        EXPECT_EQ(phone.effects(), std::vector<std::string>{SoundManager::crowd_win_5});
        std::string shown = s->prizeText()->field()->text();
        // The prize is shown with thousands separators, so they are removed before comparing:
        // 1,250 becomes 1250.
        std::erase(shown, ',');
        EXPECT_EQ(shown, std::to_string(phone.pack().packScore()));
        EXPECT_EQ(phone.pack().packScore(), fund);
        // The buttons rise, the host rises and the confetti starts.
        phone.seconds(2.5);
        const double had = Size::stageHeightAd();
        const double w = Size::stageWidth();
        for (auto* b : {s->finishButton().get(), s->resetButton().get()}) {
            // Bounds are taken in stage coordinates, with 2 units allowed for rounding. On a stage
            // 540 wide each button is 216 wide, Reset Pack spans 27 to 243 and Finish 297 to 513.
            auto r = b->getBounds(phone.stage.get());
            EXPECT_NEAR(r.y + r.height, had - Size::sf(10), 2);
            EXPECT_NEAR(r.width, 0.4 * w, 2);
        }
        // Finish on the right, Reset Pack mirrored on the left, 0.05 of the width in.
        EXPECT_NEAR(s->finishButton()->getBounds(phone.stage.get()).right(), 0.95 * w, 2);
        EXPECT_NEAR(s->resetButton()->getBounds(phone.stage.get()).x, 0.05 * w, 2);
        auto share = s->shareButton()->getBounds(phone.stage.get());
        EXPECT_NEAR(share.x + share.width / 2, 0.14 * w, 2);
        EXPECT_TRUE(s->hostClip());
        EXPECT_TRUE(s->confetti());
        EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
    }
    EXPECT_STREQ(ScreenGameEnd::musicFor(true), SoundManager::end_music_win);
}

// Both packs get scores, and the saved state is read back after a restart. This shows that Reset
// Pack reaches the save and leaves the second pack alone, and that Finish changes no score.
TEST(PackEnd, ResetPackClearsOnlyThatPackAndFinishArmsTheRating) {
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "Reset Pack" : "Finish");
        ClimbPhone phone;
        ASSERT_GE(PackManager::packVec.size(), 2u);
        for (int p : {0, 5}) phone.pyr().setScore(p, 500);
        phone.pack().getRound(0).setScore(0, 25);
        PackManager::packVec[1].getRound(0).setScore(0, 20);
        PackManager::packVec[1].getPyramid().setScore(0, 150);
        PackManager::updateSave();
        Save::currency_spent(0);
        // The flag is static, so it is cleared here; a value left over from another test would
        // hide whether Finish set it.
        ScreenPack::rate = false;
        StateManager::state<ScreenGameEnd>();
        auto s = phone.screen<ScreenGameEnd>();
        // The buttons rise into place first, and a tap aimed at them earlier could miss.
        phone.seconds(2.5);
        phone.tap(reset ? *s->resetButton() : *s->finishButton());
        EXPECT_EQ(phone.current(), ScreenPack::NAME);
        EXPECT_EQ(ScreenPack::rate, !reset);
        phone.restart();
        auto& mine = PackManager::packVec[0];
        auto& other = PackManager::packVec[1];
        // Positions 0 and 5 lie in layers 1 and 2, so the next open layer is index 2, the third.
        // After a reset it is index 0 again.
        EXPECT_EQ(mine.getPyramid().getNextLevel(), reset ? 0 : 2);
        EXPECT_EQ(mine.getRound(0).getScore(0), reset ? -1 : 25);
        EXPECT_EQ(other.getRound(0).getScore(0), 20);
        EXPECT_EQ(other.getPyramid().getScore(0), 150);
        EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
    }
}
