#pragma once
#include <memory>

#include "platform/core/DisplayObject.h"
#include "platform/core/Signal.h"
#include "platform/tween/Tween.h"

namespace platform {
class Bitmap;
class Event;
}  // namespace platform

// Turns a card over: two 0.3 s half-turns on pictures of its two sides, then signal. The owner
// hides both real sides meanwhile and shows the other side on the signal. One flip per instance;
// taken off the stage, it stops and the signal never comes.
class BitmapFlip : public platform::Sprite {
public:
    static constexpr double HALF_TURN = 0.3;

    BitmapFlip();
    ~BitmapFlip() override;

    // front_mc is the side shown now, back_mc the side to show; the flip covers front_mc's box
    // with its left edge at (the_x, the_y) in this sprite.
    void flip_movieclip(platform::DisplayObject& front_mc, platform::DisplayObject& back_mc, double the_x = 0,
                        double the_y = 0);

    platform::Signal<> signal;

    // The picture on show: the front's during the first half-turn, the back's during the second.
    std::shared_ptr<platform::Bitmap> shownSnapshot() const;

private:
    void secondHalf();
    void finished();
    void onRemoved(platform::Event& e);

    std::shared_ptr<platform::Bitmap> front_;
    std::shared_ptr<platform::Bitmap> back_;
    platform::TweenHandle tween_;
    double x_ = 0, y_ = 0, w_ = 0;
};
