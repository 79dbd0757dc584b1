/*
 * Lays out the wait box once, in the constructor. Text and spinner are stacked in content_ and
 * measured together; that measurement centres them on the stage and sizes the panel behind them.
 * The children go in from back to front: backdrop, panel, content. Afterwards the box's one
 * handler empties it when it leaves the stage.
 */
#include "classes/vexlo/ui/message/LoadingDisplay.h"

#include <stdexcept>
#include <string>

#include "classes/Embed.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/ui/BasicText.h"
#include "platform/clip/ClipDocument.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Error.h"
#include "platform/io/Files.h"
#include "tesmo/display/RectSpirte.h"
#include "tesmo/utils/wholeHalf.h"

namespace {

// The clip ships with the app, so it is read at once. Without it the box shows its text alone
// and the fault goes to the uncaught-error hook.
std::shared_ptr<platform::MovieClip> loaderClip() {
    // This text stands when no application path is found; readFile and create are handed the same
    // string for their own reasons.
    std::string error = "the application folder is not set";
    std::shared_ptr<platform::MovieClip> clip;
    if (auto file = platform::Files::path(platform::Files::Root::Application, LoadingDisplay::LOADER_CLIP))
        if (auto doc = platform::ClipDocument::readFile(*file, error)) clip = platform::MovieClip::create(doc, &error);
    if (!clip) {
        platform::reportUncaught(
            std::make_exception_ptr(std::runtime_error(std::string("no spinner clip: ") + error)));
        return nullptr;
    }
    clip->setUnloadOnRemove(true);
    return clip;
}

}  // namespace

LoadingDisplay::LoadingDisplay(std::string_view load_text) {
    const double W = Size::stageWidth(), H = Size::stageHeight();
    backdrop_ = platform::make<RectSpirte>(platform::Rectangle{0, 0, W, H}, 0x000000, 0.6);
    addChild(backdrop_);

    content_ = platform::make<platform::Sprite>();
    text_ = platform::make<BasicText>(load_text, TextInfo{.size = 15, .multi = true, .wordWrap = true, .width = 0.6 * W});
    text_->setX(wholeHalf(-text_->width()));
    content_->addChild(text_);

    // Scaled by the stage scale cut to a whole number: below 1 there is no spinner at all.
    const int scale = Size::sf(1);
    if (scale > 0) spinner_ = loaderClip();
    if (spinner_) {
        // Measured in the clip's own coordinates, before scaling, because its origin need not be
        // the middle of the drawing. The offsets below cancel the difference: with drawn.x -10 and
        // width 40 the middle is at 10, so at scale 2 x becomes -20 and the middle lands on 0.
        platform::Rectangle drawn = spinner_->getBounds(spinner_.get());
        double centreY = text_->height() + Size::sf(20) + drawn.height / 2;
        spinner_->setScaleX(scale);
        spinner_->setScaleY(scale);
        spinner_->setX(-scale * (drawn.x + drawn.width / 2));
        spinner_->setY(centreY - scale * (drawn.y + drawn.height / 2));
        content_->addChild(spinner_);
    }
    const platform::Rectangle bounds = content_->getBounds(content_.get());
    const double contentTop = bounds.y, contentH = bounds.height;
    content_->setX(wholeHalf(W));
    // The content may start above or below its own origin, so contentTop is taken off. With H 800,
    // contentH 200 and contentTop -10, y is 310 and the content spans 300 to 500.
    content_->setY(wholeHalf(H) - wholeHalf(contentH) - contentTop);

    const double top = content_->y() + contentTop;
    panel_ = Embed::getAssetAsSprite9Grid("message_popup",
                                          {0.1 * W, top - Size::sf(20), 0.8 * W, contentH + 2 * Size::sf(20)});
    addChild(panel_);
    addChild(content_);
    addEventListener(platform::events::REMOVED_FROM_STAGE, this, &LoadingDisplay::onRemovedFromStage);
}

void LoadingDisplay::onRemovedFromStage(platform::Event&) {
    removeEventListener(platform::events::REMOVED_FROM_STAGE, this, &LoadingDisplay::onRemovedFromStage);
    removeChildren();
}
