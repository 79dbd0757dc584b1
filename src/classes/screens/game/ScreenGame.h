#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classes/screens/game/ClipLoad.h"
#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"
#include "tesmo/strond/State.h"

class AnswerGrid;
class ButtonBase;
class ConfettiManager;
class Cover;
class CurrencyDisplay;
class CurrencyText;
class GameTimer;
class HomeButton;
class MessageDisplay;
class RoundInstance;
class ScoreCountDown;
class SettingsButton;
class SoundInstance;
class TileControl;

namespace platform {
class Event;
class MovieClip;
}  // namespace platform

// The puzzle screen of rounds 1 to 4: one level of the current pack, round and level of
// PackManager, from its set-up (the interstitial, the round or bonus intro, the puzzle clip and
// the slide-ins) through play to one of its two endings (solved, with the prize count-up; or
// timed out, with the paid reveal), and on to Next, Done, Replay or Home. Every visit is a fresh
// instance; only what PackManager saves outlives it.
class ScreenGame : public State {
public:
    static constexpr const char* NAME = "ScreenGame";
    // A level whose time is missing (or not above 0) plays this long.
    static constexpr int DEFAULT_TIME = 20;
    static constexpr double INTRO_SLIDE_S = 0.75;
    static constexpr double INTRO_SINK_S = 0.5;
    static constexpr double PLAY_SLIDE_S = 0.3;
    static constexpr double NEXT_DELAY_S = 0.5;
    static constexpr std::array<const char*, 10> MUSIC_BEDS = {
        "VX_BED_MrZibbo_BackstreetDetective", "VX_BED_MrZibbo_BeachBalls",       "VX_BED_MrZibbo_CopsRobbers",
        "VX_BED_MrZibbo_FunkyDevil",          "VX_BED_MrZibbo_FurtiveFootsteps", "VX_BED_MrZibbo_HappyDays",
        "VX_BED_MrZibbo_HonkyTonkWoman_1",    "VX_BED_MrZibbo_MeanStreets",      "VX_BED_MrZibbo_OpenHighways",
        "VX_BED_MrZibbo_PunkRocker"};

    enum class Phase { Built, Advert, Intro, Loading, SlideIn, Waiting, Play, Solved, CountUp, Done, TimedOut, Revealed };

    // What a level is worth now: its points, halved when played before; the bonus level adds
    // the round's winnings, halved too on a replay. Halves are truncated.
    static int levelValue(const RoundInstance& round, int level);
    // Whether an interstitial comes first: with adverts active, before level 0 of rounds 2 to 4
    // and before level 5 of every round.
    static bool wantsInterstitial(bool advertsActive, int round, int level);
    // The answer as the player reads it: every separator one space.
    static std::string shownAnswer(std::string_view answer);
    // The two word lists of a puzzle file; nothing when it is missing or unreadable.
    struct Puzzle {
        std::string answer;
        std::string words;
    };
    static std::optional<Puzzle> readPuzzle(const std::string& packID, const std::string& puzzleID);
    // A puzzle file's list as the word grid takes it: "." and "|" separate words as "," does.
    static std::string wordList(std::string text);
    // The picture area of the stage: its full width, 360/640 of that high.
    static platform::Rectangle IMG_RECT();
    static double IMG_SCALE();

    ScreenGame();
    ~ScreenGame() override;

    // Fields kept for one visit.
    int currentScore = -1;
    int scoreCount = 0;
    int wordLimit = 0;
    int failedTime = DEFAULT_TIME;
    int packScoreCount = 0;
    int score_counter = 1;
    std::string answer_str;
    std::string word_str;
    bool bonus = false;
    bool game_comp = false;

    // For tests and scripts.
    Phase phase() const { return phase_; }
    bool released() const { return released_; }
    const std::shared_ptr<AnswerGrid>& grid() const { return grid_; }
    const std::shared_ptr<GameTimer>& timer() const { return timer_; }
    const std::shared_ptr<ScoreCountDown>& marker() const { return marker_; }
    const std::shared_ptr<TileControl>& tiles() const { return tiles_; }
    const std::shared_ptr<platform::MovieClip>& puzzleClip() const { return puzzle_clip_; }
    const std::shared_ptr<platform::MovieClip>& hostClip() const { return host_clip_; }
    const std::shared_ptr<platform::MovieClip>& introClip() const { return intro_clip_; }
    const std::shared_ptr<platform::MovieClip>& resultClip() const { return result_clip_; }
    const std::shared_ptr<HomeButton>& homeButton() const { return home_btn_; }
    const std::shared_ptr<ButtonBase>& forwardButton() const { return next_btn_; }
    const std::shared_ptr<ButtonBase>& replayButton() const { return replay_btn_; }
    const std::shared_ptr<platform::Sprite>& revealBubble() const { return reveal_bubble_; }
    const std::shared_ptr<platform::Sprite>& answerBubble() const { return answer_bubble_; }
    const std::shared_ptr<platform::Sprite>& prizeBox() const { return prize_box_; }
    const std::shared_ptr<CurrencyText>& prizeTotal() const { return prize_total_; }
    const std::shared_ptr<CurrencyText>& amountLabel() const { return amount_label_; }
    const std::shared_ptr<CurrencyDisplay>& pill() const { return pill_; }
    const std::shared_ptr<Cover>& cover() const { return cover_; }
    const std::shared_ptr<ConfettiManager>& confetti() const { return confetti_; }
    const std::shared_ptr<SoundInstance>& sting() const { return time_music_; }
    bool clipLoadPending() const { return clipLoad_.pending(); }
    bool switchPending() const;

protected:
    void createScreen() override;
    void onDispose() override;

private:
    using Step = void (ScreenGame::*)();

    // Set-up and play.
    void game_start();
    void run_intro();
    void intro_host_loaded(std::shared_ptr<platform::MovieClip> clip);
    void intro_clip_loaded(std::shared_ptr<platform::MovieClip> clip);
    void watch_intro(platform::Event& e);
    void end_intro();
    void load_puzzle();
    void puzzle_loaded(std::shared_ptr<platform::MovieClip> clip);
    void wait_next_frame();
    void on_play_frame(platform::Event& e);
    void start_play();
    void on_stage_tap(platform::Event& e);

    // Endings.
    void on_solved();
    void on_time_up();
    void stop_play();
    void play_sting(const char* id);
    void start_count_up();
    void count_frame(platform::Event& e);
    void finish_count_up();
    void ask_signin();
    void solve_host_loaded(std::shared_ptr<platform::MovieClip> clip);
    void wrong_host_loaded(std::shared_ptr<platform::MovieClip> clip);
    void result_loaded(std::shared_ptr<platform::MovieClip> clip);
    void show_home();
    void on_reveal(platform::Event& e);
    void on_coins(bool paid);
    void on_forward(platform::Event& e);
    void on_replay(platform::Event& e);
    void on_home(platform::Event& e);
    void fade_grid();

    // Parts.
    std::shared_ptr<platform::Sprite> bubble(const char* frame, const std::shared_ptr<platform::Sprite>& text);
    std::shared_ptr<platform::Sprite> shadowText(const std::string& text, double size, double maxWidth,
                                                 const char* name = nullptr);
    std::shared_ptr<ButtonBase> wideButton(const std::string& label, const char* name);
    std::shared_ptr<platform::Sprite> pictureMask();
    void placeInPicture(platform::MovieClip& clip);
    double timerBottom() const;

    // Work that ends with the screen.
    platform::TweenHandle slide(const std::shared_ptr<platform::DisplayObject>& target, double seconds,
                                std::vector<platform::TweenValue> values, platform::TweenOptions options = {});
    void after(double seconds, std::function<void()> fn);
    std::function<void()> step(Step s);
    void riseResultHost(const std::shared_ptr<platform::MovieClip>& clip, double rise, double delay);
    void release();
    void removeClip(std::shared_ptr<platform::MovieClip>& clip, std::shared_ptr<platform::Sprite>& mask, bool unload);

    Phase phase_ = Phase::Built;
    bool released_ = false;
    bool play_anim_ = true;
    int level_ = 0;
    int round_ = 0;
    std::string pack_id_;
    int won_ = 0;  // the solve's amount
    bool waiting_coins_ = false;

    std::shared_ptr<GameTimer> timer_;
    std::shared_ptr<ScoreCountDown> marker_;
    std::shared_ptr<AnswerGrid> grid_;
    std::shared_ptr<TileControl> tiles_;
    std::shared_ptr<platform::MovieClip> puzzle_clip_;
    std::shared_ptr<platform::Sprite> puzzle_mask_;
    std::shared_ptr<platform::MovieClip> host_clip_;
    std::shared_ptr<platform::MovieClip> intro_clip_;
    std::shared_ptr<platform::Sprite> intro_mask_;
    std::shared_ptr<platform::MovieClip> result_clip_;
    std::shared_ptr<platform::Sprite> result_mask_;
    std::shared_ptr<Cover> cover_;
    std::shared_ptr<platform::Sprite> cover_mask_;
    std::shared_ptr<HomeButton> home_btn_;
    std::shared_ptr<SettingsButton> settings_btn_;
    std::shared_ptr<CurrencyDisplay> pill_;
    std::shared_ptr<ButtonBase> next_btn_;
    std::shared_ptr<ButtonBase> replay_btn_;
    std::shared_ptr<platform::Sprite> reveal_bubble_;
    std::shared_ptr<platform::Sprite> answer_bubble_;
    std::shared_ptr<platform::Sprite> prize_box_;
    std::shared_ptr<CurrencyText> prize_total_;
    std::shared_ptr<CurrencyText> amount_label_;
    std::shared_ptr<ConfettiManager> confetti_;
    std::shared_ptr<MessageDisplay> signin_box_;
    std::shared_ptr<SoundInstance> time_music_;

    ClipLoad clipLoad_;
    std::weak_ptr<platform::DisplayObject> tap_stage_;
    bool watching_intro_ = false;
    bool waiting_frame_ = false;
    std::uint64_t wait_from_ = 0;
    bool counting_ = false;

    std::vector<platform::TweenHandle> tweens_;
    std::vector<platform::DelayedCallHandle> calls_;
    // The delayed switch after Next or Done; it goes with the screen.
    platform::DelayedCallHandle switch_;

    platform::ScopedConnection advert_end_;
    platform::ScopedConnection solved_;
    platform::ScopedConnection time_up_;
    platform::ScopedConnection sting_end_;
    platform::ScopedConnection coins_;
};
