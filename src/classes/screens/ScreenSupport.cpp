/*
 * Lays out a page in one column: a back button and title, a picture, a general text and a text
 * chosen by device kind. Each text takes its place from the finished height of the item above it,
 * so the order of steps in createScreen() matters. The back button's listener goes on once the
 * page is built and comes off in onDispose().
 */
#include "classes/screens/ScreenSupport.h"

#include "classes/Embed.h"
#include "classes/Global.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/ScreenTitle.h"
#include "classes/vexlo/ui/buttons/nav/BackButton.h"
#include "platform/core/Event.h"
#include "tesmo/strond/StateManager.h"

// A kind other than iOS or Kindle gets the Android key, an empty or unknown one included.
std::string ScreenSupport::deviceKey(const std::string& device) {
    if (device == Global::DEVICE_IOS) return "support_ios";
    if (device == Global::DEVICE_KINDLE) return "support_amazon";
    return "support_android";
}

void ScreenSupport::createScreen() {
    const double W = Size::stageWidth(), H = Size::stageHeight();
    back_btn_ = platform::make<BackButton>();
    addChild(back_btn_);
    title_ = platform::make<ScreenTitle>(Lang::text("support_title"));
    addChild(title_);

    picture_ = Embed::getEmbedAsSprite("about_support_image", Embed::TOP_L);
    // The test keeps a picture of zero width out of the division. On a stage 1000 wide, a picture
    // 400 wide gets scale 2 and fills 800.
    if (picture_->width() > 0) {
        double scale = 0.8 * W / picture_->width();
        picture_->setScaleX(scale);
        picture_->setScaleY(scale);
    }
    picture_->setX(0.1 * W);
    picture_->setY(0.1 * H);
    addChild(picture_);

    const TextInfo style{.size = 15, .align = "left", .multi = true, .wordWrap = true, .width = 0.8 * W,
                         .maxWidth = 0.8 * W};
    text_ = platform::make<BasicText>(Lang::text("support_txt"), style);
    text_->setX(0.1 * W);
    text_->setY(picture_->y() + picture_->height() + Size::sf(20));
    addChild(text_);
    device_text_ = platform::make<BasicText>(Lang::text(deviceKey(Global::device)), style);
    device_text_->setX(0.1 * W);
    device_text_->setY(text_->y() + text_->height() + Size::sf(30));
    addChild(device_text_);

    back_btn_->addEventListener(platform::events::CLICK, this, &ScreenSupport::onBack);
}

void ScreenSupport::onDispose() {
    if (back_btn_) back_btn_->removeEventListener(platform::events::CLICK, this, &ScreenSupport::onBack);
}

void ScreenSupport::onBack(platform::Event&) { StateManager::state("ScreenSettings"); }
