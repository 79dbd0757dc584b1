#pragma once
#include <memory>
#include <vector>

#include "platform/core/DisplayObject.h"
#include "platform/core/Geometry.h"

class Confetti;

// A layer of confetti raining over a rectangle of its parent, again and again, until it stops
// or leaves the stage. Nothing at all when clip animations are off.
class ConfettiManager : public platform::Sprite {
public:
    static constexpr int CONFETTI_AMOUNT = 30;

    ConfettiManager();
    ~ConfettiManager() override;

    void create(const platform::Rectangle& rect);
    // Starts every piece, then moves them all once per frame.
    void start();
    // The pieces freeze where they are; a stopped layer stays stopped.
    void stop();
    // One frame's move of every piece.
    void update();
    bool running() const { return running_; }

    std::vector<std::shared_ptr<Confetti>> confetti_vec;

private:
    void cleaup(platform::Event&);
    void onEnterFrame(platform::Event&);

    bool running_ = false;
    bool stopped_ = false;
};
