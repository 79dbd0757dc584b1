/*
 * Makes a noise picture for the stage and lays it beneath a container's other children. The noise
 * depends on the passed stage size, not on init, so it can be made beforehand and handed over.
 */
#include "classes/managers/BackgroundManager.h"

#include <algorithm>
#include <cmath>

#include "classes/managers/Size.h"
#include "platform/core/Runtime.h"

std::shared_ptr<platform::BitmapData> BackgroundManager::makeNoise(int stageWidth, int stageHeight) {
    const Size::Screen screen = Size::measure(stageWidth, stageHeight);
    auto pixels = std::make_shared<platform::BitmapData>(screen.width, screen.height, false);
    // A whole number from 0 to 999: 0.5 gives 500, and the cap covers a random() of exactly 1.
    const int seed = std::min(999, static_cast<int>(std::floor(platform::runtime().random() * 1000)));
    const double base = screen.sf(200);
    pixels->perlinNoise(base, base, 3, seed, false, true, platform::BitmapData::Blue, false);
    return pixels;
}

void BackgroundManager::init(platform::DisplayObjectContainer& container,
                             std::shared_ptr<platform::BitmapData> ahead) {
    // Null or a bitmap of another size is passed over, and noise is made here instead.
    auto pixels = ahead && ahead->width() == Size::stageWidth() && ahead->height() == Size::stageHeight()
                      ? std::move(ahead)
                      : makeNoise(Size::stageWidth(), Size::stageHeight());
    auto picture = platform::make<platform::Bitmap>(pixels, platform::PixelSnapping::Auto, false);
    container.addChildAt(picture, 0);
    // Held weakly: background() gives null once nothing else owns the picture.
    background_ = picture;
}

void BackgroundManager::stopTween() {}

void BackgroundManager::restartTween() {}

std::shared_ptr<platform::Bitmap> BackgroundManager::background() { return background_.lock(); }
