/*
 * Runs a round's clock as two fills sliding over a background, the red one toggled on and off near
 * the end. Call setup first, since it creates the fills and barHeight, then setup_countdown if
 * there is a marker, then start_game, which hooks the marker to the frame event only if it is
 * already attached. The end of the purple tween drives fail_round, which notifies the listeners
 * and stops the clock.
 */
#include "classes/vexlo/game/GameTimer.h"

#include <algorithm>
#include <cmath>

#include "classes/Embed.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/game/ScoreCountDown.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Event.h"
#include "platform/tween/DisplayTween.h"

GameTimer::GameTimer() {
    setMouseEnabled(false);
    setMouseChildren(false);
}

GameTimer::~GameTimer() {
    // Whoever still holds the fills, nothing of the clock runs on.
    for (auto* t : {&purple_tween_, &red_tween_})
        if (*t) (*t)->kill();
    if (flash_call_) flash_call_->kill();
}

void GameTimer::setup() {
    double w = Size::stageWidth();
    background_ = Embed::getAssetAsBitmap("time_background");
    if (background_->width() > 0) {
        // The current scale is multiplied by wanted over actual width, and used on both axes to
        // keep the proportions: at scale 1, a 640 wide picture on a 320 stage gets 0.5.
        double s = background_->scaleX() * w / background_->width();
        background_->setScaleX(s);
        background_->setScaleY(s);
    }
    barHeight = static_cast<int>(background_->height());
    addChild(background_);
    answer_bar_ = Embed::getAssetAsBitmap("time_bar_purple");
    answer_bar_red_ = Embed::getAssetAsBitmap("time_bar_red");
    // Both fills start one full width to the left, so sliding x to 0 covers the bar. Red is added
    // last and hides purple whenever it is visible.
    for (auto* fill : {&answer_bar_, &answer_bar_red_}) {
        (*fill)->setWidth(w);
        (*fill)->setHeight(barHeight);
        (*fill)->setX(-w);
        addChild(*fill);
    }
    answer_bar_red_->setVisible(false);
}

void GameTimer::setup_countdown(const std::shared_ptr<ScoreCountDown>& marker) {
    marker_ = marker;
    if (!marker_) return;
    double w = Size::stageWidth();
    marker_->setup({-w, 0, w, double(barHeight)});
    // The clock owns the marker, so a strong pointer in the marker's callback would make a cycle
    // and neither would be freed.
    std::weak_ptr<GameTimer> clock = self<GameTimer>();
    marker_->read_progress_from([clock] {
        auto c = clock.lock();
        return c ? c->progress() : 0.0;
    });
}

void GameTimer::start_game(int seconds) {
    if (stopped_ || purple_tween_) return;  // a clock runs once
    flash_delay_ = FIRST_FLASH_S;
    std::weak_ptr<GameTimer> clock = self<GameTimer>();
    purple_tween_ = platform::Tween::to(answer_bar_, seconds, {{"x", 0}},
                                        {.ease = platform::ease::linear, .onComplete = [clock] {
                                             if (auto c = clock.lock()) c->fail_round();
                                         }});
    red_tween_ = platform::Tween::to(answer_bar_red_, seconds, {{"x", 0}}, {.ease = platform::ease::linear});
    // In a 60 second round the first flash comes at 42 seconds.
    flash_call_ = platform::DelayedCall::call(FLASH_FROM * seconds, this, &GameTimer::bar_flash);
    if (marker_) {
        addEventListener(platform::events::ENTER_FRAME, this, &GameTimer::on_frame);
        marker_->score_start();
    }
}

// Each call flips the red fill and books the next call. The delay shrinks only on hiding: red
// shows for 1 s, hides for 0.8, shows for 0.8, hides for 0.6, and so on down to SHORTEST_FLASH_S.
void GameTimer::bar_flash() {
    if (answer_bar_red_->visible()) {
        answer_bar_red_->setVisible(false);
        flash_delay_ = std::max(SHORTEST_FLASH_S, flash_delay_ - FLASH_STEP_S);
    } else {
        answer_bar_red_->setVisible(true);
    }
    flash_call_ = platform::DelayedCall::call(flash_delay_, this, &GameTimer::bar_flash);
}

double GameTimer::progress() const { return purple_tween_ ? purple_tween_->progress() : 0.0; }

void GameTimer::on_frame(platform::Event&) {
    if (!marker_) return;
    // This is the purple fill's right edge: a quarter of the way through on a 320 stage, x is -240
    // and the edge is at 80.
    int x = static_cast<int>(answer_bar_->x() + answer_bar_->width());
    marker_->score_update(x, progress());
}

void GameTimer::pause_game() {
    if (stopped_) return;
    for (auto* t : {&purple_tween_, &red_tween_})
        if (*t) (*t)->pause();
    if (flash_call_) flash_call_->pause();
}

void GameTimer::resume_game() {
    if (stopped_) return;
    for (auto* t : {&purple_tween_, &red_tween_})
        if (*t) (*t)->resume();
    if (flash_call_) flash_call_->resume();
}

// The owner's handler runs first, inside the fill's completion; then the clock stops.
void GameTimer::fail_round() {
    // stop_game empties the signal, so dispatching after it would reach nobody.
    signal.dispatch();
    stop_game();
}

void GameTimer::stop_game() {
    // The flag is never reset, so later calls to start_game, pause_game and resume_game do
    // nothing.
    stopped_ = true;
    removeEventListener(platform::events::ENTER_FRAME, this, &GameTimer::on_frame);
    signal.removeAll();
    for (auto* t : {&purple_tween_, &red_tween_})
        if (*t) (*t)->kill();
    if (flash_call_) flash_call_->kill();
}
