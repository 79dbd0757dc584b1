/*
 * Holds one process-wide map from path to clip, built on first use. The active flag is only stored
 * and reported here: addSwf and getSwf work the same whether it is on or off.
 */
#include "tesmo/mobile/updates/SwfManager.h"

#include "platform/clip/MovieClip.h"

namespace {

struct Cache {
    bool active = false;
    std::map<std::string, std::shared_ptr<platform::MovieClip>> clips;
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

bool SwfManager::active() { return cache().active; }
void SwfManager::setActive(bool on) { cache().active = on; }

void SwfManager::addSwf(const std::string& path, std::shared_ptr<platform::MovieClip> clip) {
    // A null clip is never stored, so getSwf can use what it finds without a check.
    if (clip) cache().clips.emplace(path, std::move(clip));
}

std::shared_ptr<platform::MovieClip> SwfManager::getSwf(const std::string& path) {
    auto found = cache().clips.find(path);
    if (found == cache().clips.end()) return nullptr;
    // Callers of one path share one object, so this reset also rewinds and moves a clip that an
    // earlier caller still shows.
    auto clip = found->second;
    clip->gotoAndPlay(1);
    if (clip->numChildren() == 1)
        if (auto only = std::dynamic_pointer_cast<platform::MovieClip>(clip->getChildAt(0))) only->gotoAndPlay(1);
    clip->setMask(nullptr);
    clip->setX(0);
    clip->setY(0);
    clip->setAlpha(1);
    return clip;
}

void SwfManager::clear() { cache().clips.clear(); }
