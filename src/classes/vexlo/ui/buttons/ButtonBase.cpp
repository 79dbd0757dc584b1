/*
 * Stacks the normal frame, the pressed frame and the label around the origin and switches between
 * a normal and a pressed look. The pointer listeners, which enable adds and disable removes, end
 * in showPressed. The constructor enables the button; removal from the display disables it, so a
 * button put back gives no press feedback until enable is called again.
 */
#include "classes/vexlo/ui/buttons/ButtonBase.h"

#include "classes/Embed.h"
#include "classes/ImpactFont.h"
#include "classes/managers/Size.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Event.h"
#include "platform/core/Stage.h"
#include "tesmo/utils/wholeHalf.h"

namespace {
void centre(platform::DisplayObject& picture) {
    picture.setX(wholeHalf(-picture.width()));
    picture.setY(wholeHalf(-picture.height()));
}
}  // namespace

ButtonBase::ButtonBase(std::string_view btn_norm, const std::optional<TextInfo>& txt_info, std::string_view btn_over) {
    norm = Embed::getAssetAsBitmap(btn_norm);
    centre(*norm);
    addChild(norm);
    if (!btn_over.empty()) {
        over = Embed::getAssetAsBitmap(btn_over);
        centre(*over);
        over->setVisible(false);
        addChild(over);
    }
    if (txt_info) {
        TextInfo info = *txt_info;
        // Default for the first label alone: update_txt leaves the size unset, so BasicText's 18
        // applies and a replaced label can come out smaller.
        if (!info.size) info.size = 22;
        makeLabel(std::move(info));
    }
    addEventListener(platform::events::REMOVED_FROM_STAGE, this, &ButtonBase::onRemoved);
    enable();
}

void ButtonBase::makeLabel(TextInfo info) {
    if (!info.font) info.font = ImpactFont::fontName;
    // The field is a throwaway; its picture is what stays on the button.
    BasicText field(info.txt.value_or(""), info);
    text = field.bitmap();
    text->setX(wholeHalf(-text->width()));
    text->setY(Size::sf(3) + wholeHalf(-text->height()));
    addChild(text);
}

void ButtonBase::enable() {
    setButtonMode(true);
    setUseHandCursor(true);
    setMouseChildren(false);
    addEventListener(platform::events::MOUSE_DOWN, this, &ButtonBase::onPress);
    addEventListener(platform::events::ROLL_OVER, this, &ButtonBase::onOver);
    addEventListener(platform::events::MOUSE_UP, this, &ButtonBase::onRelease);
    addEventListener(platform::events::ROLL_OUT, this, &ButtonBase::onRelease);
}

void ButtonBase::disable() {
    setButtonMode(false);
    setUseHandCursor(false);
    removeEventListener(platform::events::MOUSE_DOWN, this, &ButtonBase::onPress);
    removeEventListener(platform::events::ROLL_OVER, this, &ButtonBase::onOver);
    removeEventListener(platform::events::MOUSE_UP, this, &ButtonBase::onRelease);
    removeEventListener(platform::events::ROLL_OUT, this, &ButtonBase::onRelease);
}

void ButtonBase::update_txt(const std::optional<TextInfo>& txt_info) {
    // The picture is freed once it leaves the display, so the old label cannot be kept for later
    // use and a new one is drawn.
    if (text) removeChild(text);
    text.reset();
    if (txt_info) makeLabel(*txt_info);
}

// Without a pressed frame, a release writes normalScale_ back, so a size set through setScaleX
// alone would be lost at the first touch. scale(2) gives 2 at rest and 1.9 pressed.
void ButtonBase::scale(double value) {
    normalScale_ = value;
    pressedScale_ = 0.95 * value;
    setScaleX(value);
    setScaleY(value);
}

void ButtonBase::onPress(platform::Event&) { showPressed(true); }

// A finger sliding back onto the button while still down; a mouse merely passing over is not
// a touch.
void ButtonBase::onOver(platform::Event&) {
    if (platform::Stage* s = stage(); s && s->mouseIsDown()) showPressed(true);
}

// Reached by roll-out as well, so sliding off the button ends the pressed look with the touch
// still down.
void ButtonBase::onRelease(platform::Event&) { showPressed(false); }

void ButtonBase::onRemoved(platform::Event&) {
    removeEventListener(platform::events::REMOVED_FROM_STAGE, this, &ButtonBase::onRemoved);
    disable();
}

void ButtonBase::showPressed(bool pressed) {
    if (over) {
        norm->setVisible(!pressed);
        over->setVisible(pressed);
    } else {
        double s = pressed ? pressedScale_ : normalScale_;
        setScaleX(s);
        setScaleY(s);
    }
}
