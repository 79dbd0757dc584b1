/*
 * Draws a disc and a ring once, then switches between them by visibility alone, so marking a page
 * redraws nothing. A new dot starts as a ring.
 */
#include "tesmo/ui/SwipeCircle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Bitmap.h"
#include "platform/core/Graphics.h"
#include "tesmo/bitmap/bitmapDispose.h"

namespace {

// Two circles in one fill make a ring; an inner radius of 0 or less leaves the disc whole.
std::shared_ptr<platform::Bitmap> dotPicture(int r, double inner) {
    // A radius of 0 still gets a bitmap of one pixel rather than an empty one.
    int side = std::max(1, 2 * r);
    auto data = std::make_shared<platform::BitmapData>(side, side, true, 0x00000000);
    platform::Shape shape;
    shape.graphics().beginFill(0xFFFFFF, 1);
    shape.graphics().drawCircle(r, r, r);
    if (inner > 0) shape.graphics().drawCircle(r, r, inner);
    shape.graphics().endFill();
    data->draw(shape);
    auto bitmap = std::make_shared<platform::Bitmap>(data, platform::PixelSnapping::Auto, true);
    // A radius of 7 gives floor(-3.5) = -4, so the 14 pixel picture spans -4 to 10.
    double corner = std::floor(-r / 2.0);
    bitmap->setX(corner);
    bitmap->setY(corner);
    disposeOnRemoval(*bitmap);
    return bitmap;
}

}  // namespace

// With circle_size 7 and ring_width 2 the hole has radius 5.
SwipeCircle::SwipeCircle(int circle_size, int ring_width)
    : disc_(dotPicture(circle_size, 0)), ring_(dotPicture(circle_size, circle_size - ring_width)) {
    addChild(disc_);
    addChild(ring_);
    emtpy_circle();
}

void SwipeCircle::full_circle() {
    disc_->setVisible(true);
    ring_->setVisible(false);
}

void SwipeCircle::emtpy_circle() {
    disc_->setVisible(false);
    ring_->setVisible(true);
}

bool SwipeCircle::showsDisc() const { return disc_->visible(); }
