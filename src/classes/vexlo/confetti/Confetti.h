#pragma once
#include "platform/core/DisplayObject.h"
#include "platform/core/Geometry.h"

// One confetti piece: a small coloured picture centred on its origin, falling, drifting and
// spinning at its own random speeds (per frame, in stage pixels) inside a rectangle.
class Confetti : public platform::Sprite {
public:
    static constexpr double SCALE_MIN = 0.5;
    static constexpr double SCALE_MAX = 1;
    static constexpr int ROT_MIN = 0;

    void confetii_create(const platform::Rectangle& rect);
    void confetii_start();
    // One frame's move; a piece past the bottom or either side starts again at the top.
    void confetii_update();
    void confetii_stop() { _pause = true; }
    void reset();

    const platform::Rectangle& rect() const { return _rect; }
    double gravity() const { return _gravity; }
    double wind() const { return _wind; }
    double rot() const { return _rot; }
    bool paused() const { return _pause; }

private:
    platform::Rectangle _rect;
    double _gravity = 0;
    double _wind = 0;
    double _rot = 0;
    bool _pause = true;
};
