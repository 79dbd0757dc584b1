#pragma once
#include <memory>

#include "platform/core/Bitmap.h"
#include "platform/core/DisplayObject.h"

// The background under everything: one opaque stage-sized picture of blue cloud noise, drawn
// once at start with a fresh seed.
class BackgroundManager {
public:
    // The noise for a stage of that size, made ahead of init (it is slow work), drawing
    // the seed init would have drawn.
    static std::shared_ptr<platform::BitmapData> makeNoise(int stageWidth, int stageHeight);
    // Makes the background (Size must be set up), or takes ahead when it was made for this
    // screen, and puts it at the container's child 0.
    static void init(platform::DisplayObjectContainer& container,
                     std::shared_ptr<platform::BitmapData> ahead = nullptr);
    // Told when clip animations are switched off and on again; the background does not move,
    // so there is nothing to stop or restart.
    static void stopTween();
    static void restartTween();

    // While it is shown.
    static std::shared_ptr<platform::Bitmap> background();

private:
    static inline std::weak_ptr<platform::Bitmap> background_;
};
