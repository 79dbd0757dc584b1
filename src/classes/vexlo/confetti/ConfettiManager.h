#pragma once
#include "platform/core/DisplayObject.h"
#include "platform/core/Geometry.h"

// The confetti layer over a rectangle of its parent. This build's layer is still empty: it
// keeps the interface its owners call and shows nothing.
class ConfettiManager : public platform::Sprite {
public:
    static constexpr int CONFETTI_AMOUNT = 30;

    void create(const platform::Rectangle& rect);
    void start();
    void stop();

    const platform::Rectangle& area() const { return rect_; }
    bool running() const { return running_; }

private:
    platform::Rectangle rect_;
    bool running_ = false;
};
