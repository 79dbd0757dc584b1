#include "tesmo/mobile/updates/SWFUpdate.h"

#include "platform/clip/ClipLoader.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Runtime.h"
#include "platform/io/Files.h"
#include "tesmo/mobile/updates/SwfManager.h"

namespace {

void showLastFrame(platform::MovieClip& clip) { clip.gotoAndStop(clip.totalFrames()); }

// Clears the mask of a clip that leaves the stage; the clip unloads itself unless it is cached.
void watchRemoval(const std::shared_ptr<platform::MovieClip>& clip) {
    const platform::ListenerKey key{clip.get(), platform::nameTag("SWFUpdate.removal")};
    std::weak_ptr<platform::MovieClip> weak = clip;
    clip->addEventListener(platform::events::REMOVED_FROM_STAGE, key, [weak, key](platform::Event&) {
        auto c = weak.lock();
        if (!c) return;
        c->removeEventListener(platform::events::REMOVED_FROM_STAGE, key);
        c->setMask(nullptr);
        if (!SwfManager::active()) {
            c->stopAll();
            c->unload();
        }
    });
}

}  // namespace

SWFUpdate::SWFUpdate() = default;
SWFUpdate::~SWFUpdate() { detach(); }

std::optional<std::string> SWFUpdate::existFile(const std::string& path) {
    return platform::Files::resolveContent(path + CLIP_EXTENSION);
}

void SWFUpdate::loadSWF(const std::string& path, bool anim_swf) {
    detach();
    path_ = path;
    animSwf_ = anim_swf;
    response.reset();
    std::uint64_t load = ++load_;
    if (SwfManager::active())
        if (auto cached = SwfManager::getSwf(path)) {
            response = cached;
            prepare(cached);
            return;
        }
    auto file = existFile(path);
    if (!file) {
        // Callers wait for one of the two answers, so a missing clip is an error, not silence.
        std::weak_ptr<EventDispatcher> weak = weak_from_this();
        platform::runtime().post([weak, load] {
            auto self = std::static_pointer_cast<SWFUpdate>(weak.lock());
            if (self && self->load_ == load) self->dispatchEvent(FILE_LOAD_ERROR);
        });
        return;
    }
    loader_ = platform::make<platform::ClipLoader>();
    loader_->addEventListener(platform::ClipLoader::FILE_READY, this, &SWFUpdate::onLoaded);
    loader_->addEventListener(platform::ClipLoader::FILE_LOAD_ERROR, this, &SWFUpdate::onFailed);
    loader_->load(*file);
}

void SWFUpdate::cleanUp() {
    detach();
    ++load_;
}

void SWFUpdate::detach() {
    if (!loader_) return;
    loader_->removeEventListener(platform::ClipLoader::FILE_READY, this, &SWFUpdate::onLoaded);
    loader_->removeEventListener(platform::ClipLoader::FILE_LOAD_ERROR, this, &SWFUpdate::onFailed);
    loader_.reset();
}

void SWFUpdate::onFailed(platform::Event&) {
    detach();
    dispatchEvent(FILE_LOAD_ERROR);
}

void SWFUpdate::onLoaded(platform::Event&) {
    auto clip = loader_->clip();
    detach();
    response = clip;
    if (SwfManager::active()) {
        clip->setUnloadOnRemove(false);
        SwfManager::addSwf(path_, clip);
    }
    prepare(clip);
}

void SWFUpdate::prepare(const std::shared_ptr<platform::MovieClip>& clip) {
    if (!animSwf_) {
        clip->stopAll();
        showLastFrame(*clip);
        for (auto& child : clip->childClips()) {
            showLastFrame(*child);
            for (auto& grandchild : child->childClips()) showLastFrame(*grandchild);
        }
    }
    clip->setX(0);
    clip->setY(0);
    clip->setScaleX(1);
    clip->setScaleY(1);
    clip->setMask(nullptr);
    watchRemoval(clip);
    dispatchEvent(FILE_READY);
}
