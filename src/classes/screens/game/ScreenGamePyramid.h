#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/screens/game/ClipLoad.h"
#include "platform/core/Signal.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"
#include "tesmo/strond/State.h"

class AnswerGrid;
class Cover;
class GameTimer;
class PassButton;
class Pyramid;
class SoundInstance;

namespace platform {
class Event;
class MovieClip;
class Sprite;
}  // namespace platform

// The pack's final round: the intro's demonstration climb, then a climb of the pyramid's five
// layers, one box a layer, against one 60-second clock that first runs with the first puzzle.
// A won layer pays its listed points (half on a repeat climb) and is saved at once; the climb
// ends with the top layer won or the time up, and the end-of-pack screen follows.
class ScreenGamePyramid : public State {
public:
    static constexpr const char* NAME = "ScreenGamePyramid";
    static constexpr int CLIMB_SECONDS = 60;
    static constexpr int HINT_PRICE = 250;
    static constexpr double RETURN_DELAY_S = 1.5;
    // The pyramid positions whose listed points each layer's strip shows.
    static constexpr std::array<int, 5> LAYER_FIRST = {0, 5, 9, 12, 14};
    // The boxes of the intro's demonstration climb, bottom to top.
    static constexpr std::array<int, 5> DEMO_BOXES = {4, 8, 12, 13, 15};

    enum class Phase { Built, Intro, Choosing, Loading, Playing, Returning, Complete, TimedOut };

    // A layer's value: its listed points, halved (fraction cut) on a repeat climb.
    static int layerValue(int points, bool repeat) { return repeat ? points / 2 : points; }

    ScreenGamePyramid();
    ~ScreenGamePyramid() override;

    // The climb, readable by tests and scripts.
    int current_layer = 5;
    bool played_before = false;
    int scoreCount = 0;
    int wordLimit = 0;
    std::string answer_str;
    std::string word_str;
    std::array<int, 5> amounts{};

    Phase phase() const { return phase_; }
    bool released() const { return released_; }
    bool timedOut() const { return timed_out_; }
    bool listeningToPyramid() const { return picked_.connected(); }
    const std::shared_ptr<GameTimer>& timer() const { return timer_; }
    const std::shared_ptr<Pyramid>& pyramid() const { return pyramid_; }
    const std::shared_ptr<AnswerGrid>& grid() const { return grid_; }
    const std::shared_ptr<Cover>& cover() const { return cover_; }
    const std::shared_ptr<PassButton>& passButton() const { return pass_btn_; }
    const std::shared_ptr<platform::MovieClip>& introClip() const { return intro_clip_; }
    const std::shared_ptr<platform::MovieClip>& puzzleClip() const { return puzzle_clip_; }
    const std::shared_ptr<SoundInstance>& sting() const { return time_music_; }
    bool clipLoadPending() const { return clipLoad_.pending(); }

protected:
    void createScreen() override;
    void onDispose() override;

private:
    using Step = void (ScreenGamePyramid::*)();

    void intro_loaded(std::shared_ptr<platform::MovieClip> clip);
    void watch_intro(platform::Event& e);
    void on_stage_tap(platform::Event& e);
    void end_intro();
    void show_layer();
    void pyramid_clicked(int box);
    void img_load();
    void puzzle_loaded(std::shared_ptr<platform::MovieClip> clip);
    void wait_frame(platform::Event& e);
    void image_ready();
    void gameEndSuccess();
    void show_pyramid();
    void on_pass(platform::Event& e);
    void time_up();
    void to_end();

    double clockBottom() const;
    std::shared_ptr<platform::Sprite> pictureMask();
    void removeClip(std::shared_ptr<platform::MovieClip>& clip, std::shared_ptr<platform::Sprite>& mask);
    platform::TweenHandle slide(const std::shared_ptr<platform::DisplayObject>& target, double seconds,
                                std::vector<platform::TweenValue> values, platform::TweenOptions options = {});
    std::function<void()> step(Step s);
    void release();

    Phase phase_ = Phase::Built;
    bool released_ = false;
    bool timed_out_ = false;
    bool play_anim_ = true;
    bool watching_intro_ = false;
    bool waiting_frame_ = false;
    std::uint64_t wait_from_ = 0;
    std::string pack_id_;

    std::shared_ptr<GameTimer> timer_;
    std::shared_ptr<Pyramid> pyramid_;
    std::shared_ptr<AnswerGrid> grid_;
    std::shared_ptr<Cover> cover_;
    std::shared_ptr<platform::Sprite> cover_mask_;
    std::shared_ptr<PassButton> pass_btn_;
    std::shared_ptr<platform::MovieClip> intro_clip_;
    std::shared_ptr<platform::Sprite> intro_mask_;
    std::shared_ptr<platform::MovieClip> puzzle_clip_;
    std::shared_ptr<platform::Sprite> puzzle_mask_;
    std::shared_ptr<SoundInstance> time_music_;
    platform::TweenHandle cover_slide_;

    ClipLoad clipLoad_;
    std::weak_ptr<platform::DisplayObject> tap_stage_;
    std::vector<platform::TweenHandle> tweens_;
    platform::DelayedCallHandle return_call_;

    platform::ScopedConnection time_up_;
    platform::ScopedConnection picked_;
    platform::ScopedConnection won_;
    platform::ScopedConnection sting_end_;
};
