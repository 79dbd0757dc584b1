#pragma once
#include <memory>

#include "platform/core/DisplayObject.h"

namespace platform {
class Bitmap;
}

// A page dot of the carousel: a white ring, or a white disc for the centred item. Both are
// pictures of 2r x 2r pixels with their corner at (-r/2, -r/2), freed when they leave the display.
class SwipeCircle : public platform::Sprite {
public:
    // circle_size: the radius r; ring_width: the ring's thickness (the inside is clear).
    SwipeCircle(int circle_size, int ring_width);

    void full_circle();
    void emtpy_circle();

    bool showsDisc() const;

private:
    std::shared_ptr<platform::Bitmap> disc_;
    std::shared_ptr<platform::Bitmap> ring_;
};
