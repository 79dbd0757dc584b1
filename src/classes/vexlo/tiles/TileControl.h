#pragma once
#include <memory>
#include <vector>

#include "platform/core/DisplayObject.h"
#include "platform/tween/DelayedCall.h"

class Tile;

namespace platform {
class Event;
}

// The bonus tiles: nine tiles over the picture; while the clock runs, a white highlight roams
// over the remaining ones, settles, and the tile under it blinks and vanishes, until all nine are
// gone at about the end of the level's time. It stops when it leaves the display.
class TileControl : public platform::Sprite {
public:
    static constexpr double CHANGE_TIME = 0.2;
    static constexpr double FLASH_TIME = 0.2;
    static constexpr int FLASH_AMOUNT = 3;
    static constexpr double SHRINK_TIME = 1;
    static constexpr int tile_amount = 9;

    TileControl();
    ~TileControl() override;

    void setup_cover(const platform::Rectangle& rect);
    // Starts the schedule for a level of that many seconds, with the clock.
    void start_shuffle(int seconds);
    // Ends the pending step; the tiles stay as they are.
    void stop_shuffle();
    void cleanup() { stop_shuffle(); }

    const std::vector<std::shared_ptr<Tile>>& tile_vector() const { return tiles_; }
    int current_num() const { return current_num_; }
    double wait_time() const { return wait_time_; }
    int remaining() const;
    // A blink step, roaming step or vanish wait is pending.
    bool running() const { return step_ && step_->active(); }

private:
    int random_tile() const;
    void tile_flash();
    void resume_hightlight();
    void highlight_tile();
    void on_removed(platform::Event& e);
    void next(double seconds, void (TileControl::*step)());

    std::vector<std::shared_ptr<Tile>> tiles_;
    int current_num_ = -1;
    int flash_counter_ = 0;
    double wait_time_ = 0;
    double watch_time_ = 0;
    // The one pending step: a blink, a roaming move or the vanish wait.
    platform::DelayedCallHandle step_;
};
