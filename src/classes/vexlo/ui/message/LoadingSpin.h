#pragma once
#include "platform/core/DisplayObject.h"

// A small spinner from the sprite sheet, turning about its centre by 5 degrees every frame
// while it is on the stage. It stops for good when it leaves the stage: added again, it stays
// still.
class LoadingSpin : public platform::Sprite {
public:
    static constexpr double DEGREES_PER_FRAME = 5;

    LoadingSpin();

private:
    void onAddedToStage(platform::Event&);
    void onEnterFrame(platform::Event&);
    void onRemovedFromStage(platform::Event&);
};
