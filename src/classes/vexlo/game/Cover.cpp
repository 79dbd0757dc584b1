/*
 * Paints an opaque panel and scatters question marks over it, one to each equal-width column, with
 * random colour, height, tilt and size. When Save::play_anim allows it, each mark also gets an
 * endless back-and-forth tween. The tween handles stay in wobbles_, so that leaving the stage, or
 * failing that the destructor, can end them.
 */
#include "classes/vexlo/game/Cover.h"

#include <cmath>

#include "classes/Embed.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "platform/core/Event.h"
#include "platform/core/Graphics.h"
#include "platform/core/Runtime.h"
#include "platform/tween/DisplayTween.h"

namespace {
double rnd() { return platform::runtime().random(); }

const char* colourOf(double u) {
    if (u < 0.25) return "question_mark_blue";
    if (u < 0.5) return "question_mark_lilac";
    if (u < 0.75) return "question_mark_red";
    return "question_mark_yellow";
}
}  // namespace

int Cover::BORDER_PAD() { return Size::sf(5); }

Cover::~Cover() {
    for (auto& t : wobbles_) t->kill();
}

void Cover::create_cover(const platform::Rectangle& rect) {
    auto& g = graphics();
    g.beginFill(PANEL_COLOR, 1);
    g.drawRect(rect.x, rect.y, rect.width, rect.height);
    g.endFill();
    int column = static_cast<int>(rect.width / MARKS);
    double pad = BORDER_PAD();
    bool animate = Save::play_anim();
    for (int i = 0; i < MARKS; ++i) {
        auto mark = Embed::getAssetAsSprite(colourOf(rnd()), Embed::CENTER);
        // Mark i stays within its own column, so the marks spread across the width: a 320 wide
        // rect gives columns of 40, and mark 2 lands between 80 and 120.
        mark->setX(column * i + column * rnd());
        mark->setY(pad + (rect.height - 2 * pad) * rnd());
        double rotation = std::trunc(ROT_MIN + rnd() * (ROT_MAX - ROT_MIN));
        if (rnd() < 0.5) rotation = -rotation;
        // The tween below runs to the opposite angle, so a mark set at 17 degrees rocks between 17
        // and -17.
        mark->setRotation(rotation);
        double wobble = SCALE_MIN + rnd() * (SCALE_MAX - SCALE_MIN);
        double scale = SCALE_MIN + rnd() * (SCALE_MAX - SCALE_MIN);
        mark->setScaleX(scale);
        mark->setScaleY(scale);
        if (animate) {
            wobbles_.push_back(platform::Tween::to(mark, 1 + rnd(),
                                                   {{"rotation", -rotation}, {"scaleX", wobble}, {"scaleY", wobble}},
                                                   {.ease = platform::ease::linear, .repeat = -1, .yoyo = true}));
        }
        marks_.push_back(mark);
        addChild(mark);
    }
    addEventListener(platform::events::REMOVED_FROM_STAGE, this, &Cover::on_removed);
}

void Cover::on_removed(platform::Event&) { cleanup(); }

void Cover::cleanup() {
    removeEventListener(platform::events::REMOVED_FROM_STAGE, this, &Cover::on_removed);
    for (auto& t : wobbles_) t->kill();
    // With the list emptied, a second cleanup or the destructor has nothing left to kill.
    wobbles_.clear();
}
