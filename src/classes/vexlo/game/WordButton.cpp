/*
 * Draws a word over a normal and a lit background, and refits all three whenever the size changes.
 * create builds the parts and hands over to setup_size for the layout; before create, setup_size
 * only records the size. The glow flag outlives the parts, so rebuilding keeps a lit button lit.
 */
#include "classes/vexlo/game/WordButton.h"

#include <cmath>

#include "classes/Embed.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/ui/BasicText.h"
#include "platform/core/Runtime.h"

namespace {
platform::Rectangle aboutCentre(double w, double h) { return {-w / 2, -h / 2, w, h}; }

TextInfo wordInfo(double maxWidth) {
    TextInfo info;
    info.size = 20;
    info.color = 0xFFFFFF;
    info.bold = false;
    // A button no wider than its padding would give a zero or negative limit, so 1 is the least
    // passed on.
    info.maxWidth = maxWidth > 0 ? maxWidth : 1;
    info.plain = true;  // a word is shown as it is spelt
    return info;
}
}  // namespace

int WordButton::TEXT_PADDING() { return Size::sf(20); }

WordButton::WordButton(std::string text, int vec_num, int correct_num, bool correct)
    : vec_num(vec_num), correct_num(correct_num), correct(correct), text_(std::move(text)) {
    setName(text_);
    setMouseChildren(false);
    setButtonMode(true);
    setUseHandCursor(true);
}

void WordButton::create(double width, double height) {
    // Dropping the old children lets create run again without stacking a second set.
    removeChildren();
    norm_ = Embed::getAssetAsSprite9Grid("btn_next_norm", aboutCentre(width, height));
    lit_ = Embed::getAssetAsSprite9Grid("btn_next_highlight", aboutCentre(width, height));
    lit_->setVisible(glow_sprite);
    field_ = platform::make<BasicText>(text_, wordInfo(width - TEXT_PADDING()));
    addChild(norm_);
    addChild(lit_);
    addChild(field_);
    setup_size(width, height);
}

void WordButton::setup_pos(int x, int y) {
    setX(x);
    setY(y);
    setup_return_pos(x, y);
}

void WordButton::setup_return_pos(int x, int y) {
    return_x = x;
    return_y = y;
}

void WordButton::setup_size(double width, double height) {
    width_ = width;
    height_ = height;
    if (!norm_) return;
    Embed::setSprite9GridRect(*norm_, aboutCentre(width, height));
    Embed::setSprite9GridRect(*lit_, aboutCentre(width, height));
    // Any earlier shrink is undone before measuring; otherwise a word would stay small after its
    // button grew.
    field_->setScaleX(1);
    field_->setScaleY(1);
    double room = width - TEXT_PADDING();
    double textWidth = field_->textWidth();
    if (textWidth > room) {
        // With room 100 and a text width of 125 the scale is 0.8. With no room at all it is 0,
        // which hides the word and avoids a negative, mirrored scale.
        double s = room > 0 ? room / textWidth : 0;
        field_->setScaleX(s);
        field_->setScaleY(s);
    }
    // The width and height are read after scaling, so the centring uses the size actually shown.
    double shownWidth = field_->width();
    double shownHeight = field_->height();
    field_->setX(-shownWidth / 2);
    field_->setY(-shownHeight / 2 - Size::sf(1));
}

void WordButton::mouse_down(const platform::Rectangle& bounds) {
    time_stamp = platform::runtime().getTimer();
    startDrag(true, bounds);
}

void WordButton::highlight() {
    // The flag is set even before create, which reads it to decide whether the lit background
    // starts visible.
    glow_sprite = true;
    if (lit_) lit_->setVisible(true);
}
