/*
 * Builds the splash in two steps: reaching the stage draws the black rectangle, and a later
 * showPicture call lays the decoded picture over it. Both take the screen's short side as the
 * width and the long side as the height, whichever way the device is held. Leaving the stage drops
 * both.
 */
#include "Preloader.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/image/ImageCodec.h"
#include "platform/io/Device.h"
#include "platform/io/Files.h"

using namespace platform;

Preloader::Preloader() {
    addEventListener(events::ADDED_TO_STAGE, this, &Preloader::onAddedToStage);
    addEventListener(events::REMOVED_FROM_STAGE, this, &Preloader::onRemovedFromStage);
}

Preloader::~Preloader() = default;

std::string Preloader::pictureName(int screenWidth, int screenHeight) {
    const long shortSide = std::min(screenWidth, screenHeight);
    const long longSide = std::max(screenWidth, screenHeight);
    // In whole numbers, so a ratio of exactly 1.4 is never taken for more.
    const bool tall = longSide * 10 > shortSide * 14;
    // 480 x 800 gives "default_long_large" (8000 is over 6720), 1024 x 768 gives "default_large"
    // (10240 is not over 10752).
    return std::string("default") + (tall ? "_long" : "") + (longSide <= 512 ? "_small" : "_large");
}

void Preloader::onAddedToStage(Event&) {
    removeEventListener(events::ADDED_TO_STAGE, this, &Preloader::onAddedToStage);
    const int w = device().screenWidth(), h = device().screenHeight();
    const int shortSide = std::min(w, h), longSide = std::max(w, h);

    backdrop_ = make<Shape>();
    backdrop_->graphics().beginFill(0x000000);
    backdrop_->graphics().drawRect(0, 0, shortSide, longSide);
    backdrop_->graphics().endFill();
    addChild(backdrop_);
}

void Preloader::showPicture() {
    if (pictureAsked_ || !stage() || !backdrop_) return;
    // Set before the reading, so a missing or undecodable file is not tried again.
    pictureAsked_ = true;
    const int w = device().screenWidth(), h = device().screenHeight();
    const int shortSide = std::min(w, h), longSide = std::max(w, h);
    // Installed with the app; without it the splash is plain black.
    const auto bytes = Files::readBytes(Files::Root::Application, PICTURE_FOLDER + pictureName(w, h) + ".png");
    auto pixels = bytes ? decodeImage(std::span<const std::uint8_t>(*bytes)) : nullptr;
    if (!pixels) return;
    picture_ = make<Bitmap>(pixels, PixelSnapping::Auto, true);
    // The smaller ratio keeps the whole picture visible: 640 x 960 on a 480 x 800 screen scales by
    // 0.75 to 480 x 720, with 40 pixels of black above and below.
    const double scale = std::min(double(shortSide) / pixels->width(), double(longSide) / pixels->height());
    picture_->setScaleX(scale);
    picture_->setScaleY(scale);
    picture_->setX(std::floor((shortSide - pixels->width() * scale) / 2));
    picture_->setY(std::floor((longSide - pixels->height() * scale) / 2));
    addChild(picture_);
}

void Preloader::onRemovedFromStage(Event&) {
    removeEventListener(events::REMOVED_FROM_STAGE, this, &Preloader::onRemovedFromStage);
    if (backdrop_) removeChild(backdrop_);
    backdrop_.reset();
    if (picture_) {
        removeChild(picture_);
        // Disposed explicitly, so the pixels go now even if something else still holds the bitmap
        // data.
        if (auto pixels = picture_->bitmapData()) pixels->dispose();
        picture_.reset();
    }
}
