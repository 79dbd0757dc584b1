/*
 * Lays out a title and a button in proportion to the stage size. A click flips toggled_, and
 * paintButton redraws the button from that flag. The caller has to add the returned sprite to the
 * display.
 */
#include "Placeholder.h"

#include <algorithm>

#include "platform/backend/ScriptRunner.h"
#include "platform/core/Graphics.h"
#include "platform/text/TextField.h"

namespace game {

using namespace platform;

std::shared_ptr<Placeholder> Placeholder::create(Stage& stage) {
    const int w = stage.stageWidth(), h = stage.stageHeight();
    stage.setColor(0xf4f1ea);
    auto p = std::make_shared<Placeholder>();

    auto title = make<TextField>();
    TextFormat format;
    // A 480-wide stage gives 32; below 180 wide the floor of 12 holds.
    format.size = std::max(12.0, w / 15.0);
    format.color = 0x333333;
    format.align = TextFormat::Center;
    title->setDefaultTextFormat(format);
    title->setWidth(w);
    title->setAutoSize(TextFieldAutoSize::Center);
    title->setText("Starting soon");
    title->setY(h * 0.35);
    p->addChild(title);

    p->buttonWidth_ = w * 0.4;
    p->buttonHeight_ = w * 0.15;
    p->button_ = make<Sprite>();
    Point centre = buttonCentre(w, h);
    // On a 400 x 600 stage the button is 160 x 60 about (200, 360), so its corner lies at (120,
    // 330).
    p->button_->setX(centre.x - p->buttonWidth_ / 2);
    p->button_->setY(centre.y - p->buttonHeight_ / 2);
    p->button_->setButtonMode(true);
    p->button_->addEventListener(events::CLICK, p.get(), &Placeholder::onButtonClick);
    p->paintButton();
    p->addChild(p->button_);

    ScriptRunner::addCheck("screen", [] { return std::string("Placeholder"); });
    return p;
}

Point Placeholder::buttonCentre(int stageWidth, int stageHeight) { return {stageWidth / 2.0, stageHeight * 0.6}; }

void Placeholder::onButtonClick(Event&) {
    toggled_ = !toggled_;
    paintButton();
}

void Placeholder::paintButton() {
    Graphics& g = button_->graphics();
    // Cleared first, so repeated toggles do not pile up shapes.
    g.clear();
    g.beginFill(toggled_ ? kButtonOn : kButtonOff);
    g.drawRoundRect(0, 0, buttonWidth_, buttonHeight_, buttonHeight_ / 2);
    g.endFill();
}

}  // namespace game
