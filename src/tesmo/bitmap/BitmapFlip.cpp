#include "tesmo/bitmap/BitmapFlip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Bitmap.h"
#include "platform/core/Event.h"
#include "platform/tween/DisplayTween.h"
#include "platform/tween/Ease.h"
#include "tesmo/bitmap/bitmapDispose.h"

namespace {

std::shared_ptr<platform::Bitmap> snapshot(platform::DisplayObject& side, int w, int h, const platform::Matrix& m) {
    auto data = std::make_shared<platform::BitmapData>(std::max(1, w), std::max(1, h), true, 0x00000000);
    data->draw(side, m);
    auto bitmap = std::make_shared<platform::Bitmap>(data, platform::PixelSnapping::Auto, true);
    disposeOnRemoval(*bitmap);
    return bitmap;
}

// Takes a snapshot down and frees its pixels, whether or not the flip is on the stage.
void drop(std::shared_ptr<platform::Bitmap>& bitmap) {
    if (!bitmap) return;
    if (auto* parent = bitmap->parent()) parent->removeChild(bitmap.get());
    if (auto data = bitmap->bitmapData()) data->dispose();
    bitmap.reset();
}

}  // namespace

BitmapFlip::BitmapFlip() { addEventListener(platform::events::REMOVED_FROM_STAGE, this, &BitmapFlip::onRemoved); }

BitmapFlip::~BitmapFlip() {
    if (tween_) tween_->kill();
}

void BitmapFlip::flip_movieclip(platform::DisplayObject& front_mc, platform::DisplayObject& back_mc, double the_x,
                                double the_y) {
    platform::Rectangle box = front_mc.getBounds(&front_mc);
    int w = static_cast<int>(std::ceil(box.width));
    int h = static_cast<int>(std::ceil(box.height));
    front_ = snapshot(front_mc, w, h, platform::Matrix::translation(-box.x, -box.y));
    // The back, mirrored over the same box: x lands at W - (x - left).
    platform::Rectangle backBox = front_mc.getBounds(&back_mc);
    back_ = snapshot(back_mc, w, h, platform::Matrix{-1, 0, 0, 1, w + backBox.x, -backBox.y});

    x_ = the_x;
    y_ = the_y;
    w_ = w;
    front_->setX(the_x);
    front_->setY(the_y);
    addChild(front_);
    auto weak = std::weak_ptr<BitmapFlip>(self<BitmapFlip>());
    tween_ = platform::Tween::to(front_, HALF_TURN, {{"scaleX", 0}, {"x", std::floor(the_x + w / 2.0)}},
                                 {.ease = platform::ease::linear, .onComplete = [weak] {
                                      if (auto flip = weak.lock()) flip->secondHalf();
                                  }});
}

void BitmapFlip::secondHalf() {
    drop(front_);
    back_->setX(std::floor(x_ + w_ / 2));
    back_->setY(y_);
    back_->setScaleX(0);
    addChild(back_);
    auto weak = std::weak_ptr<BitmapFlip>(self<BitmapFlip>());
    tween_ = platform::Tween::to(back_, HALF_TURN, {{"scaleX", -1}, {"x", std::floor(x_ + w_)}},
                                 {.ease = platform::ease::linear, .onComplete = [weak] {
                                      if (auto flip = weak.lock()) flip->finished();
                                  }});
}

void BitmapFlip::finished() {
    tween_.reset();
    drop(back_);
    signal.dispatch();
}

void BitmapFlip::onRemoved(platform::Event& e) {
    if (e.target() != this) return;
    if (tween_) tween_->kill();
    tween_.reset();
    drop(front_);
    drop(back_);
}

std::shared_ptr<platform::Bitmap> BitmapFlip::shownSnapshot() const { return front_ ? front_ : back_; }
