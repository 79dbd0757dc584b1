#pragma once
#include <memory>

#include "platform/core/DisplayObject.h"
#include "platform/core/Signal.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"

class ScoreCountDown;

namespace platform {
class Event;
}

// The clock of a puzzle, drawn as the time bar: a purple fill slides in from the left over the
// time, blinking red from 70 % of it at a quickening pace; `signal` says, once, that the time is
// up. It does not stop itself when it leaves the display: its owner stops it. Going away, it
// stops everything it runs.
class GameTimer : public platform::Sprite {
public:
    static constexpr double FLASH_FROM = 0.7;
    static constexpr double FIRST_FLASH_S = 1;
    static constexpr double FLASH_STEP_S = 0.2;
    static constexpr double SHORTEST_FLASH_S = 0.2;

    GameTimer();
    ~GameTimer() override;

    void setup();
    // Attaches a marker (its full value set first) and gives it the fill's rectangle.
    void setup_countdown(const std::shared_ptr<ScoreCountDown>& marker);
    void start_game(int seconds);
    void pause_game();
    void resume_game();
    // Ends the fills and the blink where they stand and forgets the signal's listeners.
    void stop_game();
    void cleanup() { stop_game(); }

    platform::Signal<> signal;
    int barHeight = 0;

    // Share of the running time gone, paused time not counted.
    double progress() const;
    double flash_delay() const { return flash_delay_; }
    const std::shared_ptr<platform::DisplayObject>& answer_bar() const { return answer_bar_; }
    const std::shared_ptr<platform::DisplayObject>& answer_bar_red() const { return answer_bar_red_; }

private:
    void bar_flash();
    void fail_round();
    void on_frame(platform::Event& e);

    platform::TweenHandle purple_tween_;
    platform::TweenHandle red_tween_;
    platform::DelayedCallHandle flash_call_;
    std::shared_ptr<platform::DisplayObject> background_;
    std::shared_ptr<platform::DisplayObject> answer_bar_;
    std::shared_ptr<platform::DisplayObject> answer_bar_red_;
    double flash_delay_ = FIRST_FLASH_S;
    std::shared_ptr<ScoreCountDown> marker_;
    bool stopped_ = false;
};
