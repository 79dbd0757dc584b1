/*
 * Loads the host clip, lets the screen's callback size it, then slides it up from the line at
 * Size::stageHeightAd. Either answer of the loader ends in cleanUp, which the owner and the
 * destructor call too, so it can run more than once.
 */
#include "classes/screens/HostRise.h"

#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/DisplayObject.h"
#include "platform/tween/DisplayTween.h"
#include "tesmo/mobile/updates/SWFUpdate.h"
#include "tesmo/utils/wholeHalf.h"

HostRise::HostRise(platform::DisplayObjectContainer& screen, std::function<void(platform::MovieClip&)> size_clip)
    : screen_(screen), size_(std::move(size_clip)) {}

HostRise::~HostRise() { cleanUp(); }

void HostRise::load() {
    loader_ = platform::make<SWFUpdate>();
    loader_->addEventListener(LoaderEvents::FILE_READY, this, &HostRise::onReady);
    loader_->addEventListener(LoaderEvents::FILE_LOAD_ERROR, this, &HostRise::onError);
    loader_->loadSWF(CLIP, Save::play_anim());
}

void HostRise::cleanUp() {
    if (loader_) {
        loader_->removeEventListener(LoaderEvents::FILE_READY, this, &HostRise::onReady);
        loader_->removeEventListener(LoaderEvents::FILE_LOAD_ERROR, this, &HostRise::onError);
        loader_->cleanUp();
    }
    if (rise_) rise_->kill();
}

void HostRise::onReady(platform::Event&) {
    // Taken before cleanUp, which also cleans the loader that holds it.
    auto clip = loader_->response;
    cleanUp();
    if (!clip) return;
    clip_ = clip;
    // Sized first, because the centring and the end of the rise read the scaled width and height.
    size_(*clip);
    clip->setMouseChildren(false);
    clip->setX(wholeHalf(Size::stageWidth() - clip->width()));
    clip->setY(Size::stageHeightAd());
    screen_.addChildAt(clip, 0);
    if (!Save::play_anim()) {
        clip->gotoAndStop(clip->totalFrames());
        clip->stop();
    }
    // With the line at 1000 and a clip 500 high, y goes from 1000 to 600.
    rise_ = platform::Tween::to(clip, RISE_TIME, {{"y", Size::stageHeightAd() - 0.8 * clip->height()}});
}

void HostRise::onError(platform::Event&) { cleanUp(); }
