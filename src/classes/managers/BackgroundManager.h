#pragma once
#include <memory>

#include "platform/core/Bitmap.h"
#include "platform/core/DisplayObject.h"

// The background under everything: one opaque stage-sized picture of blue cloud noise, drawn
// once at start with a fresh seed.
class BackgroundManager {
public:
    // Makes the background (Size must be set up) and puts it at the container's child 0.
    static void init(platform::DisplayObjectContainer& container);
    // Told when clip animations are switched off and on again; the background does not move,
    // so there is nothing to stop or restart.
    static void stopTween();
    static void restartTween();

    // While it is shown.
    static std::shared_ptr<platform::Bitmap> background();

private:
    static inline std::weak_ptr<platform::Bitmap> background_;
};
