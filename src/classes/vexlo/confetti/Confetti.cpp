/*
 * Makes one piece of confetti and moves it a step per call. confetii_create picks a colour and
 * stores the area, confetii_start clears the pause and draws a fresh place and speeds through
 * reset, and confetii_update advances the piece, calling reset again once it leaves the area.
 */
#include "classes/vexlo/confetti/Confetti.h"

#include <cmath>

#include "classes/Embed.h"
#include "classes/managers/Size.h"
#include "platform/core/Runtime.h"

namespace {
double draw() { return platform::runtime().random(); }
double between(double a, double b) { return a + draw() * (b - a); }
}  // namespace

void Confetti::confetii_create(const platform::Rectangle& rect) {
    double r = draw();
    const char* colour = r < 0.33 ? "confetti_red" : r < 0.66 ? "confetti_yellow" : "confetti_blue";
    auto picture = Embed::getAssetAsSprite(colour, Embed::CENTER);
    // Only the piece moves and turns: the picture's pixels are drawn once.
    picture->setCacheAsBitmap(true);
    addChild(picture);
    _rect = rect;
    // The origin is the picture's centre, so half its height is added: a piece 21 high falls 10
    // past the bottom edge before it restarts.
    _rect.height += std::floor(height() / 2);
}

void Confetti::confetii_start() {
    _pause = false;
    reset();
}

void Confetti::reset() {
    setY(_rect.y);
    setX(_rect.x + draw() * _rect.width);
    setScaleX(between(SCALE_MIN, SCALE_MAX));
    setScaleY(between(SCALE_MIN, SCALE_MAX));
    _rot = between(ROT_MIN, Size::sf(1));
    _gravity = between(Size::sf(2), Size::sf(5));
    _wind = between(Size::sf(1), Size::sf(2));
    if (draw() < 0.5) _wind = -_wind;
    if (draw() < 0.5) _rot = -_rot;
}

void Confetti::confetii_update() {
    setY(y() + _gravity);
    setX(x() + _wind);
    setRotation(rotation() + _rot);
    if (_pause) return;
    if (y() > _rect.y + _rect.height || x() < _rect.x || x() > _rect.x + _rect.width) reset();
}
