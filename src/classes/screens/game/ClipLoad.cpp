/*
 * Runs one load through a loader that exists only while the load is pending, with the callback
 * held beside it in done_. Success and failure both end in abandon(), which empties the two.
 */
#include "classes/screens/game/ClipLoad.h"

#include "platform/clip/MovieClip.h"
#include "platform/core/Event.h"
#include "tesmo/mobile/updates/LoaderEvents.h"
#include "tesmo/mobile/updates/SWFUpdate.h"

void ClipLoad::start(const std::string& path, bool animated, Done done) {
    abandon();
    loader_ = platform::make<SWFUpdate>();
    done_ = std::move(done);
    // The listeners are keyed by this object and removed by abandon(), which the destructor
    // runs, so they never outlive it.
    const platform::ListenerKey key{this, 1};
    loader_->addEventListener(LoaderEvents::FILE_READY, key, [this](platform::Event&) {
        if (!loader_) return;
        auto clip = loader_->response;
        // The callback is moved out first because abandon() clears done_, and it runs last so that
        // it may call start() again on this object.
        auto fn = std::move(done_);
        abandon();
        if (clip && fn) fn(clip);
    });
    for (const char* failure : {LoaderEvents::FILE_LOAD_ERROR, LoaderEvents::FILE_SAVE_ERROR})
        loader_->addEventListener(failure, key, [this](platform::Event&) { abandon(); });
    loader_->loadSWF(path, animated);
}

void ClipLoad::abandon() {
    if (!loader_) return;
    auto loader = std::move(loader_);
    loader->removeListenersOf(this);
    loader->cleanUp();
    done_ = nullptr;
}
