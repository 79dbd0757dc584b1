/*
 * Drives the game screen from opening to leaving on a simulated phone, stepping frames by hand and
 * checking phase, stored score, prize box, sounds and leftovers. ScreenPhone writes a small pack,
 * clips and sounds into a temporary application folder, then registers the real game screen beside
 * an empty menu state. A test usually opens a level, advances to a phase, fires the grid's or
 * timer's signal or taps a button, and reads the result. PackManager, StateManager, SoundManager
 * and Save are shared static state, so the fixture sets them up in its constructor and takes most
 * of it down in its destructor. Rounds and levels are counted from 0 in these calls, and level 8
 * is the bonus.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/managers/CurrencyManager.h"
#include "classes/managers/adverts/AdvertManager.h"
#include "classes/screens/game/ScreenGame.h"
#include "classes/screens/game/ScreenGameMenu.h"
#include "classes/vexlo/confetti/ConfettiManager.h"
#include "classes/vexlo/game/AnswerGrid.h"
#include "classes/vexlo/game/Cover.h"
#include "classes/vexlo/game/GameTimer.h"
#include "classes/vexlo/game/ScoreCountDown.h"
#include "classes/vexlo/tiles/TileControl.h"
#include "classes/vexlo/ui/CurrencyText.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "classes/vexlo/ui/buttons/nav/HomeButton.h"
#include "classes/vexlo/ui/message/MessageButton.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "classes/vexlo/game/PlayContent.h"
#include "platform/clip/MovieClip.h"
#include "platform/sound/Sound.h"
#include "support/Wav.h"
#include "tesmo/strond/State.h"
#include "tesmo/strond/StateManager.h"

using namespace playtest;
namespace fs = std::filesystem;
using platform::runtime;

namespace {

constexpr const char* kScreenTexts =
    "<language><timestamp>0</timestamp><hint_btn>Hint?</hint_btn>"
    "<not_enough_coins_msg>Not enough coins</not_enough_coins_msg><not_enough_coins_no>OK</not_enough_coins_no>"
    "<game_prize_fund>Prize Fund</game_prize_fund><game_next>Next</game_next><game_done>Done</game_done>"
    "<game_replay>Replay</game_replay><game_reveal>Reveal Answer?</game_reveal>"
    "<signin_score_msg>Sign in?</signin_score_msg><signin_no>No</signin_no><signin_yes>Yes</signin_yes>"
    "</language>";

// Clips without artwork: sized boxes with the timelines, labels and scripts the screen relies on.
std::string clip(int frames, int w, int h, const std::string& extra = "") {
    // The extra text is pasted straight after the height and before the closing brace, so it must
    // be empty or start with a comma, as in the two clips below.
    return R"({"format": "clip", "version": 1, "frames": )" + std::to_string(frames) + R"(, "width": )" +
           std::to_string(w) + R"(, "height": )" + std::to_string(h) + extra + "}";
}
// The second label, "again", is there to show that a label other than "swoosh" plays no sweep. The
// script on the last frame stops the clip, so it rests on 20 instead of wrapping to 1.
const std::string kIntro = clip(20, 640, 360, R"(, "labels": {"swoosh": 5, "again": 12}, "scripts": {"20": [{"stop": true}]})");
// Frame 1 sets the flag, so on reaching frame 100 the clip jumps back to 50 and loops there. Once
// the screen clears the flag, frame 100 lets it through and it plays out to the stop on 150.
const std::string kWrongHost =
    clip(150, 200, 300,
         R"(, "labels": {"scratch": 50}, "variables": {"keep_scratching": false},
            "scripts": {"1": [{"set": "keep_scratching", "value": true}],
                        "100": [{"if": "keep_scratching", "then": [{"gotoAndPlay": "scratch"}]}],
                        "150": [{"stop": true}]})");

// The play widgets' content and the frames of the endings: bubbles, prize box, boxes.
phonetest::Content screenContent() {
    // Starts from the play widgets' own content and appends to it, so this screen's tests keep
    // those frames as well.
    auto content = playtest::content();
    auto& frames = content.frames;
    for (const char* f : {"speech_bubble_red", "speech_bubble_purple_norm"}) frames.push_back({f, 96, 44, solid(kRed)});
    frames.push_back({"prize_fund_bar_small", 48, 32, phonetest::panelPixel});
    frames.push_back({"btn_store_norm", 80, 30, solid(kPurple)});
    frames.push_back({"message_popup", 40, 40, phonetest::panelPixel});
    for (const char* f : {"btn_message_popup_norm", "btn_message_popup_down", "btn_message_popup_full_norm",
                          "btn_message_popup_full_down"})
        frames.push_back({f, 40, 40, solid(kGreen)});
    return content;
}

// A phone with one pack of four rounds: levels 0 to 7 worth 75 (level 3 of round 2 with no
// time), the bonus worth 300, every level's puzzle "COLD.FEET" among distractors; the host,
// intro and result clips; the two stings as short sounds; the sheet frames of the endings.
class ScreenPhone : public Phone {
public:
    // Order matters here: the language file is written before the language is chosen, the pack
    // text is parsed before usePack hands it out, the sound backend starts before SoundManager,
    // and the screens are registered last, when what they rely on is in place.
    ScreenPhone(int w = 400, int h = 700) : Phone(w, h, screenContent()) {
        auto app = folders.application();
        support::writeFile(app / "xml/lang_en.xml", kScreenTexts);
        Embed::init();
        Lang::language("en");
        for (auto& name : {"MrZibboBonus", "MrZibboCorrect"}) support::writeFile(app / "anim" / (std::string(name) + ".clip"), clip(10, 200, 300));
        support::writeFile(app / "anim/MrZibboWrong.clip", kWrongHost);
        for (int n = 1; n <= 4; ++n) {
            support::writeFile(app / ("anim/round" + std::to_string(n) + "_intro.clip"), kIntro);
            support::writeFile(app / ("anim/bonus" + std::to_string(n) + "_intro.clip"), kIntro);
        }
        for (const char* r : {"correct", "wrong"})
            support::writeFile(app / (std::string("anim/message_") + r + ".clip"), clip(2, 640, 360));
        std::string pack = "<versions><pack>";
        for (int r = 1; r <= 4; ++r) {
            pack += "<round" + std::to_string(r) + ">";
            for (int l = 0; l < 9; ++l) {
                std::string id = "g" + std::to_string(r) + std::to_string(l);
                // The pack file numbers its rounds from 1 while PackManager's calls count from 0,
                // so this entry is the one a test reaches as round 1, level 3. Its puzzle id is
                // "g23".
                bool noTime = r == 2 && l == 3;
                pack += "<game id=\"" + id + "\" points=\"" + (l == 8 ? "300" : "75") + "\" words=\"9\"" +
                        (noTime ? "" : " time=\"20\"") + "/>";
                // The spaces around the answer, the dot inside it and the mix of "|" and ","
                // between the words are deliberate: the set-up test expects them trimmed and
                // turned into plain commas.
                support::writeFile(app / ("vexlos/p1/xml/" + id + ".xml"),
                                       "<game><answer> COLD.FEET </answer><words>HOT|ICE,SNOW,TOES,HANDS,WARM,FIRE,SUN,RAIN</words></game>");
                support::writeFile(app / ("vexlos/p1/swf/" + id + ".clip"), clip(10, 640, 360));
            }
            pack += "</round" + std::to_string(r) + ">";
        }
        pack += "</pack></versions>";
        packXml.load_string(pack.c_str());
        fs::create_directories(app / "sounds");
        wav::writeWav(app / "sounds/VX_SFX_Right.wav", 8000);
        wav::writeWav(app / "sounds/VX_SFX_Timeup1.wav", 8000);
        wav::writeWav(app / "sounds/better_menu_music_loop.wav", 1000);
        for (const char* fx : {"VX_SFX_Wrong1", "VX_SFX_Sweep1", "VX_SFX_Reveal", "money", "crowd_win_1", "crowd_win_2",
                               "crowd_win_3", "crowd_win_4"})
            wav::writeWav(app / "sounds" / (std::string(fx) + ".wav"), 2000);
        // Progress lives in a string of the fixture instead of on disk, and each write is counted,
        // so a test can tell a repeated save of the same text from no save at all.
        PackManager::setProgressStore({[this] { return saved; }, [this](const std::string& t) {
                                           saved = t;
                                           ++writes;
                                       }});
        platform::Sound::init(platform::Sound::Backend::Null);
        SoundManager::init();
        usePack();
        StateManager::reset();
        // The menu a puzzle leads to stands empty here: its own tests build the real one.
        StateManager::init(stage, {StateManager::screen<ScreenGame>(),
                                   {ScreenGameMenu::NAME, [] { return std::make_shared<State>(); }}});
        // Static flags outlive a test. One test below ends with autoSwipe true, and without this
        // reset the check for false after Home would depend on the order of the tests.
        ScreenGameMenu::autoSwipe = false;
        Save::show_googlegames(false);
    }
    ~ScreenPhone() {
        // The screens go first, while the stage, the sounds and the progress store still exist for
        // their clean-up. The store is then replaced because its callbacks capture this object.
        StateManager::reset();
        PackManager::setProgressStore({});
        SoundManager::stopAll();
        platform::Sound::shutdown();
    }

    // Leaves exactly one pack at index 0, the index that open, round and fund rely on, and sets
    // the spent coins to 0 so that the scores a test stores are its whole balance.
    void usePack() {
        PackManager::packVec.clear();
        auto& p = PackManager::packVec.emplace_back();
        p.create(0, "p1", "Pack", "", "", "0", [this](const std::string& rel) {
            std::optional<pugi::xml_document> doc;
            // Only the pack's own file is answered; any other path gets an empty optional. A pugi
            // document can't be copied by assignment, so reset clones the parsed tree into the new
            // one and packXml stays whole for later reads.
            if (rel == "vexlos/p1/pack.xml") {
                doc.emplace();
                doc->reset(packXml);
            }
            return doc;
        });
        Save::currency_spent(0);
    }
    RoundInstance& round(int r) { return PackManager::packVec[0].getRound(r); }

    // Opens the screen on a level, as the game menu does.
    std::shared_ptr<ScreenGame> open(int round, int level) {
        // The three numbers are set before the switch because the new screen takes its level from
        // them. The result is null if the current state is not a game screen.
        PackManager::currentPackNum = 0;
        PackManager::currentRoundNum = round;
        PackManager::currentLevelNum = level;
        StateManager::state<ScreenGame>();
        return screen();
    }
    static std::shared_ptr<ScreenGame> screen() { return std::dynamic_pointer_cast<ScreenGame>(StateManager::currentState()); }
    // Frames until the screen reaches a phase (at most n).
    static bool until(const std::shared_ptr<ScreenGame>& s, ScreenGame::Phase phase, int n = 400) {
        // The phase is tested before each frame, so a phase already reached costs no frames. A
        // phase that begins and ends within one frame is not seen, and after n frames the answer
        // is false rather than an endless wait.
        for (int i = 0; i < n && s->phase() != phase; ++i) frames(1);
        return s->phase() == phase;
    }
    // Into play, skipping any intro with a tap.
    std::shared_ptr<ScreenGame> playing(int round, int level) {
        auto s = open(round, level);
        frames(1);
        if (s->phase() == ScreenGame::Phase::Intro) tap({5, 5});
        // EXPECT is used because gtest's ASSERT macros return without a value and so don't compile
        // in a function that returns one. The screen is handed back even if play was not reached.
        EXPECT_TRUE(until(s, ScreenGame::Phase::Play));
        return s;
    }
    // Taps the centre of the target's bounds as they are at this moment, in stage coordinates. A
    // button still sliding in would be hit at its position on the way, which is why tests wait
    // about 2.6 seconds after a time-up before tapping.
    void tapOn(const platform::DisplayObject& o) {
        auto b = o.getBounds(stage.get());
        tap({b.x + b.width / 2, b.y + b.height / 2});
    }
    static std::vector<std::string> music() {
        std::vector<std::string> ids;
        for (auto& m : SoundManager::musicVector()) ids.push_back(m->sndName());
        return ids;
    }
    int fund() const { return PackManager::packVec[0].packScore(); }

    pugi::xml_document packXml;
    std::string saved;
    // Compare this with a value taken just before the step under test, since earlier steps may
    // have written too.
    int writes = 0;

};

using Phase = ScreenGame::Phase;

// What a screen that has gone must not leave: anything that still reaches it or acts for it.
void expectNothingLeft(std::weak_ptr<ScreenGame> gone, ScreenPhone& phone) {
    // The screen is passed as a weak pointer because a strong one would itself keep it alive.
    // Callers must drop their own pointers first, and the menu must already be the current state.
    EXPECT_NE(StateManager::currentState().get(), gone.lock().get());
    // Three seconds let pending tweens, delayed calls and clip loads run out. One that still held
    // the screen or acted for it would show in the checks below.
    Phone::seconds(3);
    EXPECT_TRUE(gone.expired()) << "something still holds the screen";
    EXPECT_EQ(CurrencyManager::signal.numListeners(), 0u);
    EXPECT_EQ(AdvertManager::adEndSignal.numListeners(), 0u);
    EXPECT_FALSE(phone.stage->hasEventListener(platform::events::MOUSE_DOWN));
    EXPECT_EQ(StateManager::currentStateName(), ScreenGameMenu::NAME);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

}  // namespace

TEST(ScreenGameRules, LevelValueHalvesReplaysAndTheBonusAddsTheRoundsWinnings) {
    struct Case {
        int points;
        // -1 stands for never played: the loop below leaves such a level unset. A stored 0 counts
        // as played and halves the value.
        std::vector<int> scores;  // levels 0..8
        int level;
        int value;
    };
    // Halves are cut to whole coins: 75 gives 37 and 25 gives 12. On the bonus, winnings of 50 +
    // 50 + 51 = 151 make 300 + 151 = 451 at first play; played before, it is 150 + 75 = 225, and
    // the bonus level's own 20 is not part of the winnings.
    const std::vector<Case> cases = {
        {75, {-1, -1, -1, -1, -1, -1, -1, -1, -1}, 0, 75},
        {75, {0, -1, -1, -1, -1, -1, -1, -1, -1}, 0, 37},
        {25, {5, -1, -1, -1, -1, -1, -1, -1, -1}, 0, 12},
        {300, {0, 0, 0, 0, 0, 0, 0, 0, -1}, 8, 300},
        {300, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 8, 150},
        {300, {50, 50, 51, 0, -1, -1, 0, 0, -1}, 8, 451},
        {300, {50, 50, 51, 0, -1, -1, 0, 0, 20}, 8, 150 + 75},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        std::string xml = "<round>";
        for (int l = 0; l < 9; ++l) xml += "<game id=\"x" + std::to_string(l) + "\" points=\"" + std::to_string(c.points) + "\"/>";
        doc.load_string((xml + "</round>").c_str());
        RoundInstance round;
        round.setLevelVXs(doc.child("round"));
        for (int l = 0; l < 9; ++l)
            if (c.scores[l] >= 0) round.setScore(l, c.scores[l]);
        EXPECT_EQ(ScreenGame::levelValue(round, c.level), c.value) << c.points << " level " << c.level;
    }
}

TEST(ScreenGameRules, InterstitialBeforeLevelZeroOfLaterRoundsAndLevelFive) {
    struct Case {
        bool active;
        int round, level;
        bool asked;
    };
    // Level 0 asks from round 1 on, so the very first level of a pack opens without an advert,
    // while level 5 asks in round 0 too. With adverts inactive neither place asks.
    const Case cases[] = {{true, 0, 0, false}, {true, 1, 0, true}, {true, 3, 0, true}, {true, 0, 5, true},
                          {true, 2, 5, true},  {true, 1, 8, false}, {true, 0, 4, false}, {false, 1, 0, false},
                          {false, 0, 5, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ScreenGame::wantsInterstitial(c.active, c.round, c.level), c.asked) << c.round << ":" << c.level;
}

TEST(ScreenGameRules, ShownAnswerTurnsEverySeparatorIntoASpace) {
    EXPECT_EQ(ScreenGame::shownAnswer("COLD,FEET"), "COLD FEET");
    EXPECT_EQ(ScreenGame::shownAnswer("A.PIECE|OF,CAKE"), "A PIECE OF CAKE");
    EXPECT_EQ(ScreenGame::shownAnswer("ONE"), "ONE");
}

TEST(ScreenGameSetUp, IntroThenClipThenSlideInThenPlayOnTheClipsNextFrame) {
    ScreenPhone phone;
    auto s = phone.open(0, 0);
    EXPECT_EQ(s->answer_str, "COLD,FEET");  // "." separates as ",", the space around is dropped
    EXPECT_EQ(s->word_str, "HOT,ICE,SNOW,TOES,HANDS,WARM,FIRE,SUN,RAIN");
    EXPECT_EQ(s->scoreCount, 75);
    EXPECT_EQ(s->failedTime, 20);
    EXPECT_EQ(s->phase(), Phase::Intro);
    // Reading the sounds also empties the list: a later call returns just what has played since.
    // That is why tests call it with the result thrown away before the step they want to listen
    // to.
    EXPECT_EQ(phone.sounds(), std::vector<std::string>{SoundManager::VX_SFX_Sweep1});
    ASSERT_TRUE(ScreenPhone::until(s, Phase::Intro, 1));
    // Clips arrive some frames after they are asked for, the host before the intro. The limit of
    // five frames turns a load that never ends into a failed assertion instead of a hang.
    for (int i = 0; i < 5 && !s->hostClip(); ++i) Phone::frames(1);
    ASSERT_TRUE(s->hostClip());
    EXPECT_EQ(s->hostClip()->y(), Size::stageHeightAd());  // starts out of view
    for (int i = 0; i < 5 && !s->introClip(); ++i) Phone::frames(1);
    ASSERT_TRUE(s->introClip());
    EXPECT_EQ(s->introClip()->y(), -s->introClip()->height());
    // The intro runs to its last frame: the sweep on each "swoosh" frame only.
    int sweeps = 0;
    while (s->introClip() && s->introClip()->currentFrame() < 20) {
        Phone::frames(1);
        // Since each read empties the list, a sweep is counted once, in the frame it plays. The
        // one from opening the screen was already taken above, so the expected total is 1.
        for (auto& id : phone.sounds()) sweeps += id == SoundManager::VX_SFX_Sweep1;
    }
    Phone::frames(1);
    EXPECT_EQ(sweeps, 1);
    EXPECT_EQ(s->phase(), Phase::Intro);  // the host sinks for 0.5 s
    Phone::seconds(0.4);
    EXPECT_EQ(s->phase(), Phase::Intro);
    // At 0.4 seconds the host is still sinking; 20 more frames leave ample room for the remaining
    // 0.1 second.
    ASSERT_TRUE(ScreenPhone::until(s, Phase::SlideIn, 20));
    EXPECT_FALSE(s->introClip());
    EXPECT_FALSE(s->hostClip());
    ASSERT_TRUE(s->puzzleClip());
    // The 640 wide artwork is fitted to the 400 wide stage, a scale of 0.625. The timer starts one
    // stage width to the left and slides to 0.
    EXPECT_DOUBLE_EQ(s->puzzleClip()->scaleX(), 400.0 / 640);
    EXPECT_EQ(s->timer()->x(), -400);
    // 0.3 s of slide-in, then one frame's wait, then play.
    int slideFrames = 0;
    while (s->phase() == Phase::SlideIn) {
        Phone::frames(1);
        ++slideFrames;
    }
    // At 30 frames a second, 0.3 seconds is 9 frames.
    EXPECT_EQ(slideFrames, 9);
    EXPECT_EQ(s->phase(), Phase::Waiting);
    EXPECT_EQ(s->timer()->x(), 0);
    EXPECT_EQ(s->grid()->x(), 0);
    // The clock must not run during the slide or the waiting frame, or the player would lose time
    // before the puzzle can be answered.
    EXPECT_EQ(s->timer()->progress(), 0);
    Phone::frames(1);
    EXPECT_EQ(s->phase(), Phase::Play);
    auto bed = ScreenPhone::music();
    ASSERT_EQ(bed.size(), 1u);
    // A search for the prefix at position 0 only is a starts-with test. The rest of the name is
    // left open, so the test does not depend on which bed was picked.
    EXPECT_EQ(bed[0].rfind("VX_BED_MrZibbo_", 0), 0u) << bed[0];
    Phone::seconds(1);
    EXPECT_NEAR(s->timer()->progress(), 1.0 / 20, 0.01);
    EXPECT_FALSE(s->marker()->parent());  // shown on the bonus level only
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

TEST(ScreenGameSetUp, ATapSkipsTheIntroAndTheBonusShowsTilesAndMarker) {
    ScreenPhone phone;
    auto s = phone.open(1, 8);
    EXPECT_EQ(s->phase(), Phase::Intro);  // a bonus level never played
    EXPECT_TRUE(s->bonus);
    for (int i = 0; i < 5 && !s->hostClip(); ++i) Phone::frames(1);
    ASSERT_TRUE(s->hostClip());
    EXPECT_EQ(ScreenPhone::music(), std::vector<std::string>{SoundManager::VX_TITLES_25sec_FINAL});
    Phone::frames(3);  // the host still rising
    // Held weakly so that the test does not keep the clip alive. After the skip it may still exist
    // if something else holds it, but then it must be off the display list.
    std::weak_ptr<platform::MovieClip> host = s->hostClip();
    phone.tap({10, 10});
    EXPECT_EQ(s->phase(), Phase::Loading);
    EXPECT_FALSE(s->hostClip());
    EXPECT_FALSE(s->introClip());
    EXPECT_TRUE(host.expired() || !host.lock()->parent());
    ASSERT_TRUE(ScreenPhone::until(s, Phase::Play));
    ASSERT_TRUE(s->tiles());
    EXPECT_TRUE(s->tiles()->running());
    EXPECT_EQ(s->marker()->parent(), s.get());
    // The title music is not stopped by the intro's end, the bed replaces it at play.
    EXPECT_EQ(ScreenPhone::music().size(), 1u);
    EXPECT_NE(ScreenPhone::music()[0], SoundManager::VX_TITLES_25sec_FINAL);

    // A bonus level played before: no intro, half its value plus half the winnings.
    phone.round(1).setScore(8, 0);
    phone.round(1).setScore(2, 60);
    auto again = phone.open(1, 8);
    EXPECT_EQ(again->phase(), Phase::Loading);
    EXPECT_EQ(again->scoreCount, 150 + 30);
}

TEST(ScreenGameSetUp, MissingTimePlaysTheDefaultAndMissingPuzzleBuildsNothing) {
    ScreenPhone phone;
    auto s = phone.playing(1, 3);
    EXPECT_EQ(s->failedTime, ScreenGame::DEFAULT_TIME);
    // After 19 seconds play goes on and after 20.2 it has timed out, which brackets the default
    // time by behaviour and not just by its constant.
    Phone::seconds(19);
    EXPECT_EQ(s->phase(), Phase::Play);
    Phone::seconds(1.2);
    EXPECT_EQ(s->phase(), Phase::TimedOut);

    // Round 2, level 4 is the puzzle "g34". With its file deleted the screen stays in Built with
    // no timer and no children, so no clock can later save a time-up for it.
    fs::remove(phone.folders.application() / ("vexlos/p1/xml/" + phone.round(2).getLevelVX(4) + ".xml"));
    auto empty = phone.open(2, 4);
    Phone::seconds(2);
    EXPECT_EQ(empty->phase(), Phase::Built);
    EXPECT_FALSE(empty->timer());
    EXPECT_EQ(empty->numChildren(), 0);
}

TEST(ScreenGameSolve, SavesTheMarkersAmountAndCountsItIntoThePrizeFund) {
    struct Case {
        int stored;      // level 0's stored score before
        double elapsed;  // seconds of the clock before the solve
        int amount;      // what the solve pays
        int startTotal;  // shown in the prize box at first (the fund before is 100 + stored)
        int saved;
        bool counts;
    };
    // The amount is the level's value times the share of time left, cut to whole coins: 37 x 16 /
    // 20 = 29.6 pays 29. When it beats the stored score, the box starts without the old one, 110 -
    // 10 = 100, and counts up to the new fund of 129. When it does not, as with 18 against 45, the
    // box shows 145 throughout.
    const std::vector<Case> cases = {
        {-1, 8, 45, 100, 45, true},   // first play of a 75: trunc(75 x 0.6)
        {45, 10, 18, 145, 45, false},  // replay worth 37, at half time: below the stored best
        {10, 4, 29, 100, 29, true},    // replay worth 37, better than 10: the box starts 10 lower
        {-1, 19.96, 0, 100, 0, false},  // in the clock's last frames: worth 0, played with 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ScreenPhone phone;
        phone.round(3).setScore(4, 100);  // a prize fund to start from
        if (c.stored >= 0) phone.round(0).setScore(1, c.stored);
        auto s = phone.playing(0, 1);
        Phone::seconds(c.elapsed);
        phone.sounds();
        const double solvedAt = Phone::now();
        // Firing the grid's signal stands for a correct answer, without having to tap the letters.
        s->grid()->signal.dispatch();
        EXPECT_EQ(s->phase(), Phase::Solved);
        EXPECT_EQ(s->scoreCount, c.amount);
        EXPECT_EQ(phone.round(0).getScore(1), c.saved);
        EXPECT_EQ(s->prizeTotal()->field()->text(), std::to_string(c.startTotal));
        EXPECT_EQ(ScreenPhone::music(), std::vector<std::string>{SoundManager::VX_SFX_Right});
        auto fx = phone.sounds();
        EXPECT_EQ(fx.size(), 1u);
        EXPECT_EQ(fx[0].rfind("crowd_win_", 0), 0u);
        EXPECT_TRUE(s->homeButton());
        // A second ending does nothing.
        s->timer()->signal.dispatch();
        EXPECT_EQ(s->phase(), Phase::Solved);
        // Slides till 3 s, a second's wait, then the count-up (or, without a better amount, at
        // once the finish), frame by frame.
        while (s->phase() == Phase::Solved) Phone::frames(1);
        // The phone's clock counts milliseconds, so this is four seconds with a tolerance of
        // little more than one frame of 33.
        EXPECT_NEAR(Phone::now() - solvedAt, 4000, 40);
        EXPECT_EQ(s->phase(), c.counts ? Phase::CountUp : Phase::Done);
        // One frame per coin is the slowest possible count, so the amount plus two frames is
        // enough for any step size.
        ASSERT_TRUE(ScreenPhone::until(s, Phase::Done, c.amount + 2));
        EXPECT_EQ(s->prizeTotal()->field()->text(), std::to_string(phone.fund()));
        EXPECT_FALSE(s->amountLabel()->visible());
        ASSERT_TRUE(s->confetti());
        EXPECT_TRUE(s->confetti()->running());
        // The sting ends: the menu music follows and the sting is forgotten.
        Phone::seconds(8.2 - (Phone::now() - solvedAt) / 1000);
        EXPECT_FALSE(s->sting());
        EXPECT_EQ(ScreenPhone::music(), std::vector<std::string>{SoundManager::VX_AMBIENT});
        EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
    }
}

TEST(ScreenGameSolve, CountUpStepAndATapThatSkipsIt) {
    ScreenPhone phone;
    // Levels 0 to 2 get 50, 50 and 51 and the others 0, so the bonus is worth 300 + 151 = 451.
    for (int l = 0; l < 8; ++l) phone.round(0).setScore(l, l < 3 ? 50 + (l == 2) : 0);  // winnings 151
    auto s = phone.playing(0, 8);
    EXPECT_EQ(s->scoreCount, 451);
    s->grid()->signal.dispatch();  // at once: the whole value
    ASSERT_TRUE(ScreenPhone::until(s, Phase::CountUp, 200));
    EXPECT_EQ(s->score_counter, 7);
    int frames = 1;  // the first move is in the frame it starts in
    while (s->phase() == Phase::CountUp) {
        Phone::frames(1);
        ++frames;
    }
    // Sixty-four steps of 7 move 448 coins, and the last 3 take a frame each. A final full step
    // would move more coins than the amount holds.
    EXPECT_EQ(frames, 64 + 3);

    ScreenPhone again;
    auto t = again.playing(0, 0);
    t->grid()->signal.dispatch();
    ASSERT_TRUE(ScreenPhone::until(t, Phase::CountUp, 200));
    Phone::frames(5);
    again.tap({5, 300});
    EXPECT_EQ(t->phase(), Phase::Done);
    // The tap moves all that is left at once, so the amount is 0 and the box equals the stored
    // fund, as after a full count. The stage listener that waited for the tap must be gone too.
    EXPECT_EQ(t->scoreCount, 0);
    EXPECT_EQ(t->prizeTotal()->field()->text(), std::to_string(again.fund()));
    EXPECT_FALSE(again.stage->hasEventListener(platform::events::MOUSE_DOWN));
}

TEST(ScreenGameTimeUp, SavesZeroAndTheRevealChargesAHundredOrIsRefused) {
    ScreenPhone phone;
    // One coin short of the price of a reveal. A further coin is stored later in the test, so
    // refusal and payment are checked on either side of the limit.
    phone.round(3).setScore(0, 99);  // 99 coins
    auto s = phone.playing(0, 2);
    Phone::seconds(19.8);
    phone.sounds();
    const int writes = phone.writes;
    // The clock runs for 20 seconds; 19.8 have passed, so the end falls within these ten frames.
    ASSERT_TRUE(ScreenPhone::until(s, Phase::TimedOut, 10));
    EXPECT_EQ(phone.round(0).getScore(2), 0);
    EXPECT_EQ(phone.writes, writes + 1);
    EXPECT_EQ(phone.saved, PackManager::progressString());
    EXPECT_EQ(ScreenPhone::music(), std::vector<std::string>{SoundManager::VX_SFX_Timeup1});
    EXPECT_EQ(phone.sounds(), std::vector<std::string>{SoundManager::VX_SFX_Wrong1});
    ASSERT_TRUE(s->cover());
    EXPECT_TRUE(s->pill());
    Phone::seconds(2.6);
    ASSERT_TRUE(s->revealBubble());
    ASSERT_TRUE(s->replayButton());
    ASSERT_TRUE(s->hostClip());
    EXPECT_EQ(s->hostClip()->getVariable("keep_scratching"), platform::ClipValue(true));

    // 99 coins: the not-enough-coins box answers and nothing changes.
    phone.tapOn(*s->revealBubble());
    std::shared_ptr<MessageDisplay> box;
    // The box is looked for among the direct children of the stage, since it is not added to the
    // screen itself.
    for (auto& child : phone.stage->children())
        if (auto m = std::dynamic_pointer_cast<MessageDisplay>(child)) box = m;
    ASSERT_TRUE(box);
    const int reveals = Save::reveal_amount();
    phone.tapOn(*box->btn_one());
    Phone::frames(2);
    EXPECT_EQ(s->phase(), Phase::TimedOut);
    EXPECT_EQ(Save::currency_spent(), 0);
    EXPECT_EQ(Save::reveal_amount(), reveals);

    // The host scratches his head, looping, until a reveal.
    int highest = 0;
    // One round from 50 to 100 takes 50 frames, so 150 frames are sure to pass the turning point
    // and show that the clip does not run on.
    for (int i = 0; i < 150; ++i) {
        Phone::frames(1);
        highest = std::max(highest, s->hostClip()->currentFrame());
    }
    EXPECT_GE(highest, 99);  // frame 100 sends it back at once
    EXPECT_LE(highest, 100);

    // Exactly 100: paid, the balance is 0, the answer shows and Replay goes.
    phone.round(3).setScore(1, 1);
    phone.tapOn(*s->revealBubble());
    EXPECT_EQ(s->phase(), Phase::Revealed);
    EXPECT_EQ(CurrencyManager::currency(), 0);
    EXPECT_EQ(Save::reveal_amount(), reveals + 1);
    EXPECT_EQ(s->hostClip()->getVariable("keep_scratching"), platform::ClipValue(false));
    EXPECT_EQ(phone.round(0).getScore(2), 0);  // a reveal pays nothing
    Phone::seconds(1.5);
    EXPECT_FALSE(s->revealBubble()->parent());
    EXPECT_FALSE(s->cover()->parent());
    ASSERT_TRUE(s->answerBubble());
    EXPECT_GT(s->replayButton()->y(), Size::stageHeight());
    // From wherever the reveal caught the loop, at most about 100 frames remain to the stop on
    // 150. The 6.5 seconds waited in all are 195.
    Phone::seconds(5);
    EXPECT_EQ(s->hostClip()->currentFrame(), 150);  // played out, and stopped there
    EXPECT_FALSE(s->hostClip()->isPlaying());
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();

    // Next still works: half a second later the next level opens.
    phone.tapOn(*s->forwardButton());
    // The tap only starts the half-second delay, so the old screen is still the current state
    // here.
    EXPECT_EQ(StateManager::currentState(), s);
    Phone::seconds(0.6);
    EXPECT_NE(StateManager::currentState(), s);
    EXPECT_EQ(PackManager::currentLevelNum, 3);
    EXPECT_EQ(StateManager::currentStateName(), ScreenGame::NAME);
}

TEST(ScreenGameTimeUp, StoredWinStaysReplayKeepsTheLevelDoneMovesToTheMenu) {
    ScreenPhone phone;
    phone.round(0).setScore(4, 40);
    auto s = phone.playing(0, 4);
    EXPECT_EQ(s->scoreCount, 37);
    const int writes = phone.writes;
    // Fires the time-up directly instead of waiting for the clock. The stored 40 must survive,
    // because a time-up is worth 0 and a lower result does not replace a better one.
    s->timer()->signal.dispatch();
    EXPECT_EQ(phone.round(0).getScore(4), 40);
    EXPECT_EQ(phone.writes, writes + 1);  // written again all the same
    Phone::seconds(2.6);
    phone.tapOn(*s->replayButton());
    auto replay = ScreenPhone::screen();
    ASSERT_NE(replay, s);  // a fresh screen at once, same level
    EXPECT_EQ(PackManager::currentLevelNum, 4);
    EXPECT_EQ(replay->scoreCount, 37);

    // A time-up on the bonus level counts as played; Done goes to the next round's page.
    auto bonus = phone.playing(3, 8);
    bonus->timer()->signal.dispatch();
    EXPECT_EQ(phone.round(3).getScore(8), 0);
    Phone::seconds(2.6);
    phone.tapOn(*bonus->forwardButton());
    // Rounds run from 0 to 3, so 4 is one past the last round and the menu is asked for the page
    // after it.
    EXPECT_EQ(PackManager::currentRoundNum, 4);  // after round 4's bonus
    EXPECT_EQ(PackManager::currentLevelNum, 0);
    EXPECT_TRUE(ScreenGameMenu::autoSwipe);
    // The screen empties itself on the tap but stays the current state until the delayed switch,
    // so those frames run on a released screen and must raise no fault.
    EXPECT_EQ(bonus->numChildren(), 0);  // cleared at once
    EXPECT_TRUE(bonus->released());
    EXPECT_EQ(StateManager::currentState(), bonus);
    Phone::seconds(0.6);
    EXPECT_EQ(StateManager::currentStateName(), ScreenGameMenu::NAME);
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

TEST(ScreenGameLeaving, MidIntroLeavesNothingBehindAndNoLaterTimeUp) {
    ScreenPhone phone;
    std::weak_ptr<ScreenGame> gone;
    {
        auto s = phone.open(0, 0);
        Phone::frames(1);  // the host's load under way
        EXPECT_TRUE(s->clipLoadPending());
        gone = s;
    }
    StateManager::state<ScreenGameMenu>();
    // Either the screen is already destroyed, or it is still held somewhere but has cancelled its
    // load.
    EXPECT_FALSE(gone.lock() && gone.lock()->clipLoadPending());
    expectNothingLeft(gone, phone);
    EXPECT_EQ(phone.round(0).getScore(0), -1);  // never played stays never played
    // Longer than the 20 second clock, so a timer left running would have stored a 0 by now and
    // turned -1 into a played level.
    Phone::seconds(25);
    EXPECT_EQ(phone.round(0).getScore(0), -1);

    // Leaving in play: no time-up sound or save follows.
    std::weak_ptr<ScreenGame> played;
    {
        auto s = phone.playing(0, 1);
        played = s;
        Phone::seconds(2);
        // The test still holds the screen here, so the timer can be read after the switch. The
        // clock must stop on leaving and not merely when the screen is destroyed.
        StateManager::state<ScreenGameMenu>();
        const double progress = s->timer()->progress();
        Phone::seconds(2);
        EXPECT_EQ(s->timer()->progress(), progress);  // the clock stopped with the screen
    }
    phone.sounds();
    expectNothingLeft(played, phone);
    Phone::seconds(25);
    EXPECT_EQ(phone.round(0).getScore(1), -1);
    EXPECT_TRUE(phone.sounds().empty());
}

TEST(ScreenGameLeaving, MidCountUpTheStingGivesWayAndNothingIsLeft) {
    ScreenPhone phone;
    std::weak_ptr<ScreenGame> gone;
    {
        auto s = phone.playing(0, 0);
        s->grid()->signal.dispatch();
        ASSERT_TRUE(ScreenPhone::until(s, Phase::CountUp, 200));
        Phone::frames(3);
        EXPECT_TRUE(s->sting());
        gone = s;
        // Home switches within the tap, unlike Next and Done, which wait half a second. It
        // therefore cuts off the count-up and the sting while both are running.
        phone.tapOn(*s->homeButton());  // Home: at once
    }
    EXPECT_EQ(StateManager::currentStateName(), ScreenGameMenu::NAME);
    EXPECT_FALSE(ScreenGameMenu::autoSwipe);
    EXPECT_EQ(ScreenPhone::music(), std::vector<std::string>{SoundManager::VX_AMBIENT});
    EXPECT_GT(phone.round(0).getScore(0), 0);  // stored at the solve
    EXPECT_EQ(PackManager::currentLevelNum, 0);
    expectNothingLeft(gone, phone);
}

TEST(ScreenGameLeaving, BackInTheHalfSecondAfterNextSwitchesNowhereElse) {
    ScreenPhone phone;
    std::weak_ptr<ScreenGame> gone;
    {
        auto s = phone.playing(0, 6);
        s->timer()->signal.dispatch();
        Phone::seconds(2.6);
        phone.tapOn(*s->forwardButton());
        EXPECT_TRUE(s->switchPending());
        EXPECT_DOUBLE_EQ(s->forwardButton()->alpha(), 0.7);
        // Leaves 0.3 seconds of the delay, so the pending switch would fall due within the second
        // that runs after the menu has opened.
        Phone::seconds(0.2);
        gone = s;
    }
    {
        // Even while something (a running dispatch) still holds the old screen.
        auto held = gone.lock();
        StateManager::state<ScreenGameMenu>();  // what Back does
        Phone::seconds(1);
        EXPECT_EQ(StateManager::currentStateName(), ScreenGameMenu::NAME);
        EXPECT_EQ(PackManager::currentLevelNum, 6);
    }
    expectNothingLeft(gone, phone);
    EXPECT_EQ(PackManager::currentLevelNum, 6);

    // Releasing twice does nothing more.
    auto s = phone.playing(0, 7);
    StateManager::state<ScreenGameMenu>();
    EXPECT_TRUE(s->released());
    s->removeChildren();
    EXPECT_TRUE(phone.faults.empty());
}

TEST(ScreenGameSetUp, WithAnimationsOffThePuzzleIsStillAndTheIntroStillPlays) {
    ScreenPhone phone;
    Save::play_anim(false);
    auto s = phone.open(0, 0);
    for (int i = 0; i < 10 && !s->introClip(); ++i) Phone::frames(1);
    ASSERT_TRUE(s->introClip());
    ASSERT_TRUE(s->hostClip());
    const int frame = s->introClip()->currentFrame();
    Phone::frames(3);
    // One frame forward for each frame of the phone shows that the setting does not hold the intro
    // still.
    EXPECT_EQ(s->introClip()->currentFrame(), frame + 3);
    ASSERT_TRUE(ScreenPhone::until(s, Phase::Play));
    ASSERT_TRUE(s->puzzleClip());
    // A clip that is held still shows its last frame, not its first.
    EXPECT_EQ(s->puzzleClip()->currentFrame(), s->puzzleClip()->totalFrames());
    EXPECT_FALSE(s->puzzleClip()->isPlaying());
    Phone::seconds(20.5);
    ASSERT_EQ(s->phase(), Phase::TimedOut);
    Phone::seconds(2.5);
    ASSERT_TRUE(s->hostClip());
    EXPECT_EQ(s->hostClip()->currentFrame(), s->hostClip()->totalFrames());  // shown still, on its last frame
    EXPECT_FALSE(s->hostClip()->isPlaying());
    ASSERT_TRUE(s->resultClip());
    EXPECT_FALSE(s->resultClip()->isPlaying());
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}
