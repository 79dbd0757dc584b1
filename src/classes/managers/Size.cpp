#include "classes/managers/Size.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Stage.h"

void Size::init(const platform::Stage& stage) {
    int w = stage.stageWidth(), h = stage.stageHeight();
    stageWidth_ = std::min(w, h);
    stageHeight_ = std::max(w, h);
    stageScale_ = std::min(double(stageWidth_) / DESIGN_WIDTH, double(stageHeight_) / DESIGN_HEIGHT);
    update_borders(0);
}

void Size::update_borders(int new_pad) { stageHeightAd_ = stageHeight_ - new_pad; }

int Size::sf(int value) {
    double pixels = value * stageScale_;
    // A product that is a whole number on paper may land a hair short of it in binary.
    return static_cast<int>(std::trunc(pixels + std::copysign(1e-9, pixels)));
}
