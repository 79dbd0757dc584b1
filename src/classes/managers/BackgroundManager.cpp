#include "classes/managers/BackgroundManager.h"

#include <algorithm>
#include <cmath>

#include "classes/managers/Size.h"
#include "platform/core/Runtime.h"

void BackgroundManager::init(platform::DisplayObjectContainer& container) {
    auto pixels = std::make_shared<platform::BitmapData>(Size::stageWidth(), Size::stageHeight(), false);
    const int seed = std::min(999, static_cast<int>(std::floor(platform::runtime().random() * 1000)));
    const double base = Size::sf(200);
    pixels->perlinNoise(base, base, 3, seed, false, true, platform::BitmapData::Blue, false);
    auto picture = platform::make<platform::Bitmap>(pixels, platform::PixelSnapping::Auto, false);
    container.addChildAt(picture, 0);
    background_ = picture;
}

void BackgroundManager::stopTween() {}

void BackgroundManager::restartTween() {}

std::shared_ptr<platform::Bitmap> BackgroundManager::background() { return background_.lock(); }
