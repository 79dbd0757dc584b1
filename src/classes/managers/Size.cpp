#include "classes/managers/Size.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Stage.h"

Size::Screen Size::measure(int stageWidth, int stageHeight) {
    Screen s;
    s.width = std::min(stageWidth, stageHeight);
    s.height = std::max(stageWidth, stageHeight);
    s.scale = std::min(double(s.width) / DESIGN_WIDTH, double(s.height) / DESIGN_HEIGHT);
    return s;
}

void Size::init(const platform::Stage& stage) {
    screen_ = measure(stage.stageWidth(), stage.stageHeight());
    update_borders(0);
}

void Size::update_borders(int new_pad) { stageHeightAd_ = screen_.height - new_pad; }

int Size::Screen::sf(int value) const {
    double pixels = value * scale;
    // A product that is a whole number on paper may land a hair short of it in binary.
    return static_cast<int>(std::trunc(pixels + std::copysign(1e-9, pixels)));
}
