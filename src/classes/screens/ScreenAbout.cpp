/*
 * Lays the about screen out downwards, placing the picture and the text from the measured bottom
 * of the piece above, and starts the host's rise. createScreen builds and wires, onDispose undoes
 * the wiring and stops the host, and a click on the back button switches to the settings state.
 */
#include "classes/screens/ScreenAbout.h"

#include <cmath>

#include "classes/Embed.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Size.h"
#include "classes/screens/HostRise.h"
#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/ScreenTitle.h"
#include "classes/vexlo/ui/buttons/nav/BackButton.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Event.h"
#include "tesmo/strond/StateManager.h"

ScreenAbout::ScreenAbout()
    : host_(std::make_unique<HostRise>(*this, [](platform::MovieClip& clip) {
          // The division below needs a positive height, so a clip without one keeps its scale.
          // Otherwise a clip 400 high on a stage of 1000 gets scale 2.
          if (clip.height() <= 0) return;
          double scale = 0.8 * Size::stageHeight() / clip.height();
          clip.setScaleX(scale);
          clip.setScaleY(scale);
      })) {}

ScreenAbout::~ScreenAbout() = default;

void ScreenAbout::createScreen() {
    const double W = Size::stageWidth();
    back_btn_ = platform::make<BackButton>();
    addChild(back_btn_);
    title_ = platform::make<ScreenTitle>(Lang::text("about_title"));
    addChild(title_);

    // The margin is rounded down and the column takes the rest: a width of 645 gives m 64 and w
    // 517.
    const double m = std::floor(0.1 * W);
    const double w = W - 2 * m;
    picture_ = Embed::getEmbedAsSprite("copyright", Embed::TOP_L);
    // Scaled before the text is placed, since the text's y reads the picture's final height.
    if (picture_->width() > 0) {
        double scale = w / picture_->width();
        picture_->setScaleX(scale);
        picture_->setScaleY(scale);
    }
    picture_->setX(m);
    picture_->setY(title_->y() + title_->height() + Size::sf(30));
    addChild(picture_);

    text_ = platform::make<BasicText>(Lang::text("copyright"),
                                      TextInfo{.size = 65, .align = "left", .multi = true, .maxWidth = w});
    text_->setX(m);
    text_->setY(picture_->y() + picture_->height() + Size::sf(15));
    addChild(text_);

    back_btn_->addEventListener(platform::events::CLICK, this, &ScreenAbout::onBack);
    host_->load();
}

void ScreenAbout::onDispose() {
    if (back_btn_) back_btn_->removeEventListener(platform::events::CLICK, this, &ScreenAbout::onBack);
    host_->cleanUp();
}

void ScreenAbout::onBack(platform::Event&) { StateManager::state("ScreenSettings"); }
